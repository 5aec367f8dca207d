# The Windows layer, cross-compiled with mingw-w64 and tested under Wine as part of this build.
# Its tests run as one test here, which runs the cross build's own CTest.
option(CHISPIN_WINDOWS_LAYER "Cross-compile the Windows layer and run its tests under Wine" ON)
find_program(CHISPIN_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(CHISPIN_WINE wine)
find_program(CHISPIN_WINESERVER wineserver PATHS /usr/lib/wine)
if(NOT CHISPIN_WINDOWS_LAYER OR NOT CHISPIN_MINGW_CXX OR NOT CHISPIN_WINE OR NOT CHISPIN_WINESERVER)
    message(STATUS "Windows layer: not built (needs x86_64-w64-mingw32-g++-posix and wine)")
    return()
endif()

include(ExternalProject)
set(windows_dir "${CMAKE_BINARY_DIR}/windows-layer")
ExternalProject_Add(windows_layer
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${windows_dir}"
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64-static.cmake
        -DCHISPIN_PLATFORM_ONLY=ON
        -DCHISPIN_WERROR=${CHISPIN_WERROR}
        -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
add_test(NAME windows_layer COMMAND ${CMAKE_COMMAND}
    -DWINE=${CHISPIN_WINE} -DWINESERVER=${CHISPIN_WINESERVER}
    -DCTEST=${CMAKE_CTEST_COMMAND} -DTEST_DIR=${windows_dir}
    -P ${PROJECT_SOURCE_DIR}/cmake/RunWindowsLayerTests.cmake)
# The first start of Wine sets up its prefix, which takes a while.
set_tests_properties(windows_layer PROPERTIES
    # No display: Wine has nothing to show, and its windows would stand in the way of the desktop tests.
    ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all;DISPLAY="
    LABELS windows
    # Alone: its load would upset the timing of the desktop tests running beside it.
    RUN_SERIAL TRUE
    TIMEOUT 900)
