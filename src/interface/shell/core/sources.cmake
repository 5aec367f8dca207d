# The shell's state without widgets: what is open, the bubble queue, the mascot's animation, the
# focus block, the one-shot timers, the routes of host alarms, the agenda's state, and the
# companion's logic composed in one place, and the hand-back of memory once the mascot stands
# still.
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/agenda_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_state.h
    ${CMAKE_CURRENT_LIST_DIR}/alarm_routes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/alarm_routes.h
    ${CMAKE_CURRENT_LIST_DIR}/always_on_top_choice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/always_on_top_choice.h
    ${CMAKE_CURRENT_LIST_DIR}/companion_core.cpp
    ${CMAKE_CURRENT_LIST_DIR}/companion_core.h
    ${CMAKE_CURRENT_LIST_DIR}/init_autostart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/init_autostart.h
    ${CMAKE_CURRENT_LIST_DIR}/one_shot_timers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/one_shot_timers.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_message.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_state.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_view.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_window.h
    ${CMAKE_CURRENT_LIST_DIR}/standing_still_trim.cpp
    ${CMAKE_CURRENT_LIST_DIR}/standing_still_trim.h
    ${CMAKE_CURRENT_LIST_DIR}/state_routine_shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/state_routine_shell.h
)
# The hand-back of memory reaches into the platform layer.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/standing_still_trim.cpp PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform)
