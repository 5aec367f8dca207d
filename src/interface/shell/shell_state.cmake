# The shell's state without widgets: views, bubbles and their queue, the mascot's animation and the
# routing of host alarms to the routines.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/alarm_routes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/alarm_routes.h
    ${CMAKE_CURRENT_LIST_DIR}/one_shot_timers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/one_shot_timers.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_message.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_state.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_view.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_window.h
    ${CMAKE_CURRENT_LIST_DIR}/state_routine_shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state_routine_shell.h
    ${CMAKE_CURRENT_LIST_DIR}/widget_shell_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widget_shell_window.h)
