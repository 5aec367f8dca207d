# One target carries the settings every library, executable and test shares.
add_library(chispin_common INTERFACE)
target_compile_features(chispin_common INTERFACE cxx_std_20)
target_compile_definitions(chispin_common INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
target_compile_options(chispin_common INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
    $<$<BOOL:${CHISPIN_WERROR}>:-Werror>)
set(CMAKE_CXX_EXTENSIONS OFF)
