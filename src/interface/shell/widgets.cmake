# The shell's widgets: the look they share, the bubbles, the menu, the panel frame, the panels, the pill.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/action_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/action_button.h
    ${CMAKE_CURRENT_LIST_DIR}/bubble_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bubble_frame.h
    ${CMAKE_CURRENT_LIST_DIR}/focus_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/focus_pill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_pill.h
    ${CMAKE_CURRENT_LIST_DIR}/look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/look.h
    ${CMAKE_CURRENT_LIST_DIR}/menu_bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_bubble.h
    ${CMAKE_CURRENT_LIST_DIR}/panel_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_frame.h
    ${CMAKE_CURRENT_LIST_DIR}/progress_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress_bar.h
    ${CMAKE_CURRENT_LIST_DIR}/speech_bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speech_bubble.h
    ${CMAKE_CURRENT_LIST_DIR}/tabular_label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tabular_label.h
    ${CMAKE_CURRENT_LIST_DIR}/today_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/today_panel.h)
