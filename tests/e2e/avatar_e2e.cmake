# A stored custom avatar, seen on screen in place of the built-in mascot.
chispin_add_test(e2e_avatar_test DISPLAY
    SOURCES desktop.cpp mascot_on_screen.cpp custom_avatar_test.cpp
    LIBS chispin_test_support Qt6::Test)
target_compile_definitions(e2e_avatar_test PRIVATE CHISPIN_BINARY="$<TARGET_FILE:chispin>")
add_dependencies(e2e_avatar_test chispin)
