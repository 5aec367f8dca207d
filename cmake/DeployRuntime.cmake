# Runs at install time (install(SCRIPT)): puts beside the installed program Qt's plugins of the
# categories it uses and every DLL that the program and those plugins load, followed through the
# DLLs those name. Set before it runs:
#   CHISPIN_PROGRAM          the built executable
#   CHISPIN_PLUGINS          Qt's plugin folder; CHISPIN_PLUGIN_CATEGORIES, the categories taken
#   CHISPIN_DLL_FOLDERS      where the DLLs that are not Windows' own are found
#   CHISPIN_OBJDUMP          a cross toolchain's objdump (empty on Windows itself)
#   CHISPIN_STRIP            the toolchain's strip for MinGW builds (else empty)
cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(CHISPIN_OBJDUMP)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${CHISPIN_OBJDUMP}")
endif()

# Whole categories; a kit's debug builds beside the plugins ("qwindowsd.dll") are left out.
set(plugins)
foreach(category IN LISTS CHISPIN_PLUGIN_CATEGORIES)
    file(GLOB candidates "${CHISPIN_PLUGINS}/${category}/*.dll")
    foreach(plugin IN LISTS candidates)
        string(REGEX REPLACE "d[.]dll$" ".dll" release "${plugin}")
        if(release STREQUAL plugin OR NOT EXISTS "${release}")
            file(INSTALL "${plugin}" DESTINATION "${prefix}/plugins/${category}")
            get_filename_component(name "${plugin}" NAME)
            list(APPEND plugins "${prefix}/plugins/${category}/${name}")
        endif()
    endforeach()
endforeach()

# The DLLs on offer, by lower-case name: Windows matches DLL names whatever their case, and an
# import table does not always spell a name as its file is spelt ("QT6CORE.dll").
foreach(folder IN LISTS CHISPIN_DLL_FOLDERS)
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" key)
        if(NOT DEFINED offered_${key})
            set(offered_${key} "${dll}")
        endif()
    endforeach()
endforeach()

# Round by round: the DLLs that the binaries of the last round name and that are on offer are
# ours; the rest are Windows' own.
set(shipped)
set(windows_own)
set(round EXECUTABLES "${CHISPIN_PROGRAM}" MODULES ${plugins})
while(round)
    file(GET_RUNTIME_DEPENDENCIES ${round}
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        RESOLVED_DEPENDENCIES_VAR resolved
        UNRESOLVED_DEPENDENCIES_VAR unresolved)
    set(round)
    foreach(dependency IN LISTS resolved unresolved)
        get_filename_component(name "${dependency}" NAME)
        string(TOLOWER "${name}" key)
        if(DEFINED offered_${key})
            if(NOT offered_${key} IN_LIST shipped)
                list(APPEND shipped "${offered_${key}}")
                list(APPEND round "${offered_${key}}")
            endif()
        elseif(NOT key IN_LIST windows_own)
            list(APPEND windows_own "${key}")
        endif()
    endforeach()
    if(round)
        list(PREPEND round LIBRARIES)
    endif()
endwhile()
file(INSTALL ${shipped} DESTINATION "${prefix}" FOLLOW_SYMLINK_CHAIN)
list(SORT windows_own)
list(JOIN windows_own " " windows_own)
message(STATUS "Left to Windows: ${windows_own}")

# Qt's release libraries keep their symbols; the program does not need them.
if(CHISPIN_STRIP)
    file(GLOB_RECURSE binaries "${prefix}/*.dll" "${prefix}/*.exe")
    foreach(binary IN LISTS binaries)
        execute_process(COMMAND "${CHISPIN_STRIP}" --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
cmake_policy(POP)
