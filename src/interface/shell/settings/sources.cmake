# The settings panel and its sections: system, names, messages, voice and Google.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/google_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/google_section.h
    ${CMAKE_CURRENT_LIST_DIR}/messages_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages_section.h
    ${CMAKE_CURRENT_LIST_DIR}/name_field.cpp
    ${CMAKE_CURRENT_LIST_DIR}/name_field.h
    ${CMAKE_CURRENT_LIST_DIR}/names_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/names_editor.h
    ${CMAKE_CURRENT_LIST_DIR}/paused_write.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paused_write.h
    ${CMAKE_CURRENT_LIST_DIR}/settings_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/voice_section.cpp
    ${CMAKE_CURRENT_LIST_DIR}/voice_section.h
)
