# libwebp's decoder, as WebP::webp. Debian's package brings no CMake files of its own, and the
# same search finds it in a vcpkg or MSYS2 tree and in a cross-compiler's root.
find_package(WebP CONFIG QUIET)
if(TARGET WebP::webp)
    set(WebP_FOUND TRUE)
    return()
endif()

find_path(WebP_INCLUDE_DIR NAMES webp/decode.h)
find_library(WebP_LIBRARY NAMES webp libwebp)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(WebP REQUIRED_VARS WebP_LIBRARY WebP_INCLUDE_DIR)

if(WebP_FOUND AND NOT TARGET WebP::webp)
    add_library(WebP::webp UNKNOWN IMPORTED)
    set_target_properties(WebP::webp PROPERTIES
        IMPORTED_LOCATION "${WebP_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${WebP_INCLUDE_DIR}")
endif()
mark_as_advanced(WebP_INCLUDE_DIR WebP_LIBRARY)
