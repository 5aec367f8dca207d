# The Windows layer's tests: the same cross compiler with the runtime linked in, so that each test
# executable runs under Wine without any DLL beside it.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
