# The settings panel with its sections, and the start-up handling of the start-at-log-on
# registration.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/form_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_look.h
    ${CMAKE_CURRENT_LIST_DIR}/google_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/google_section.h
    ${CMAKE_CURRENT_LIST_DIR}/height_grip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/height_grip.h
    ${CMAKE_CURRENT_LIST_DIR}/init_autostart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/init_autostart.h
    ${CMAKE_CURRENT_LIST_DIR}/messages_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages_section.h
    ${CMAKE_CURRENT_LIST_DIR}/paused_write.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paused_write.h
    ${CMAKE_CURRENT_LIST_DIR}/settings_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/voice_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/voice_section.h)
# The sections that edit the mascot's names and the user's own avatar.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/avatar_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_editor.h
    ${CMAKE_CURRENT_LIST_DIR}/avatar_guide.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_guide.h
    ${CMAKE_CURRENT_LIST_DIR}/avatar_preview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_preview.h
    ${CMAKE_CURRENT_LIST_DIR}/file_chooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_chooser.h
    ${CMAKE_CURRENT_LIST_DIR}/name_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/name_field.h
    ${CMAKE_CURRENT_LIST_DIR}/names_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/names_editor.h
    ${CMAKE_CURRENT_LIST_DIR}/pose_slot_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pose_slot_button.h)
