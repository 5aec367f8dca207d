# One target carries the settings every library, executable and test shares.
add_library(chispin_common INTERFACE)
target_compile_features(chispin_common INTERFACE cxx_std_20)
target_compile_definitions(chispin_common INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
if(MSVC)
    # Sources are UTF-8 without a byte-order mark, which MSVC would read in the system code page.
    target_compile_options(chispin_common INTERFACE /W4 /permissive- /utf-8
        $<$<BOOL:${CHISPIN_WERROR}>:/WX>)
else()
    target_compile_options(chispin_common INTERFACE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
        $<$<BOOL:${CHISPIN_WERROR}>:-Werror>)
endif()
set(CMAKE_CXX_EXTENSIONS OFF)
