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
    ${CMAKE_CURRENT_LIST_DIR}/settings_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_panel.h)
