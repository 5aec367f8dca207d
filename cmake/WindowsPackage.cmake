# What the Windows program needs beside it, installed by `cmake --install`, and the installer that
# carries it (target `installer`, when NSIS's makensis is found).
#
# Layout of an installed program, which its qt.conf names for Qt:
#   chispin.exe, every DLL it loads, plugins/<category>/*.dll, translations/qtbase_es.qm, qt.conf
# The DLLs are not listed here: they are read from the import tables of the program and of the
# plugins, and followed through every DLL those name. What no folder below holds is Windows' own.

install(TARGETS chispin RUNTIME DESTINATION .)
if(MSVC)
    # The Visual C++ runtime goes with the program: a fresh Windows need not have it.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
    include(InstallRequiredSystemLibraries)
endif()
install(FILES "${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/qt.conf" DESTINATION .)

# The plugins the program loads: the window, the style, pictures, TLS for HTTPS, sound. Whole
# categories are taken; a kit's debug builds beside them ("qwindowsd.dll") are not.
set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
set(plugin_categories platforms styles imageformats tls multimedia)
foreach(category IN LISTS plugin_categories)
    if(NOT IS_DIRECTORY "${qt_plugins}/${category}")
        message(FATAL_ERROR "Qt has no ${category} plugins in ${qt_plugins}")
    endif()
endforeach()

# Qt's own texts in Spanish (the file chooser's buttons). The translations are the same files on
# every platform; a cross build takes them from the host Qt.
find_file(CHISPIN_QT_SPANISH qtbase_es.qm
    PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" "${QT_HOST_PATH}/share/qt6/translations"
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CHISPIN_QT_SPANISH)
    message(FATAL_ERROR "qtbase_es.qm not found (Debian: qt6-translations-l10n)")
endif()
install(FILES "${CHISPIN_QT_SPANISH}" DESTINATION translations)

# Where the DLLs are looked for: Qt's, the bin folder of each prefix searched (vcpkg's among them)
# and of each library found, and the compiler's runtime.
set(dll_folders "${QT6_INSTALL_PREFIX}/bin")
foreach(folder IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND dll_folders "${folder}/bin")
endforeach()
foreach(library IN ITEMS "${SQLite3_LIBRARY}" "${ICU_UC_LIBRARY}" "${WebP_LIBRARY}")
    if(library)
        get_filename_component(folder "${library}" DIRECTORY)
        list(APPEND dll_folders "${folder}" "${folder}/../bin")
    endif()
endforeach()
if(MINGW)
    foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
            OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(folder "${runtime_path}" DIRECTORY)
        list(APPEND dll_folders "${folder}")
    endforeach()
    list(APPEND dll_folders "${CMAKE_FIND_ROOT_PATH}/lib" "${CMAKE_FIND_ROOT_PATH}/bin")
endif()
list(REMOVE_DUPLICATES dll_folders)

# A cross build reads the import tables with the cross toolchain's objdump.
set(objdump "")
if(CMAKE_CROSSCOMPILING)
    find_program(CHISPIN_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
    set(objdump "${CHISPIN_OBJDUMP}")
endif()
set(strip "")
if(MINGW AND CMAKE_STRIP)
    set(strip "${CMAKE_STRIP}")
endif()
install(CODE "
    set(CHISPIN_PROGRAM \"$<TARGET_FILE:chispin>\")
    set(CHISPIN_PLUGINS \"${qt_plugins}\")
    set(CHISPIN_PLUGIN_CATEGORIES \"${plugin_categories}\")
    set(CHISPIN_DLL_FOLDERS \"${dll_folders}\")
    set(CHISPIN_OBJDUMP \"${objdump}\")
    set(CHISPIN_STRIP \"${strip}\")")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/DeployRuntime.cmake")

find_program(CHISPIN_MAKENSIS makensis)
if(NOT CHISPIN_MAKENSIS)
    message(STATUS "Windows installer: not made (needs makensis, Debian package nsis)")
    return()
endif()

set(stage "${CMAKE_BINARY_DIR}/installer/stage")
set(installer "${CMAKE_BINARY_DIR}/Chispin-${PROJECT_VERSION}-setup.exe")
add_custom_target(installer
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${stage}"
    COMMAND "${CMAKE_COMMAND}" --install "${CMAKE_BINARY_DIR}" --config $<CONFIG> --prefix "${stage}"
    COMMAND "${CMAKE_COMMAND}"
        -DSTAGE=${stage}
        -DOUTPUT=${CMAKE_BINARY_DIR}/installer/chispin.nsh
        -DPRODUCT=${CHISPIN_PRODUCT_NAME}
        -DPUBLISHER=${CHISPIN_PUBLISHER}
        -DVERSION=${PROJECT_VERSION}
        -DAPP_ID=${CHISPIN_APPLICATION_ID}
        -DINSTALLER=${installer}
        -P "${CMAKE_CURRENT_LIST_DIR}/InstallerFiles.cmake"
    COMMAND "${CHISPIN_MAKENSIS}" -V2 -INPUTCHARSET UTF8
        "-DDEFINITIONS=${CMAKE_BINARY_DIR}/installer/chispin.nsh"
        "${PROJECT_SOURCE_DIR}/packaging/windows/chispin.nsi"
    DEPENDS chispin
    BYPRODUCTS "${installer}"
    COMMENT "Making ${installer}"
    VERBATIM)
