# The panels the menu opens: today, focus, the agenda with its list, and the notes with their
# rows, look and reminder editor.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/agenda_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_list.h
    ${CMAKE_CURRENT_LIST_DIR}/agenda_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/focus_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/note_row.cpp
    ${CMAKE_CURRENT_LIST_DIR}/note_row.h
    ${CMAKE_CURRENT_LIST_DIR}/notes_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notes_look.h
    ${CMAKE_CURRENT_LIST_DIR}/notes_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notes_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/reminder_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reminder_editor.h
    ${CMAKE_CURRENT_LIST_DIR}/today_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/today_panel.h
)
