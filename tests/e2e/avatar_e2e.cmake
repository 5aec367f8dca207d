# A custom avatar, stored or made in the settings, seen on screen in place of the built-in mascot.
chispin_add_test(e2e_avatar_test DISPLAY
    SOURCES desktop.cpp mascot_on_screen.cpp screen_reader.cpp hand.cpp custom_avatar_test.cpp
    LIBS chispin_test_support Qt6::Test)
target_compile_definitions(e2e_avatar_test PRIVATE CHISPIN_BINARY="$<TARGET_FILE:chispin>"
    CHISPIN_ACCESSIBLE_TEXTS="${CMAKE_CURRENT_SOURCE_DIR}/accessible_texts.py")
add_dependencies(e2e_avatar_test chispin)
