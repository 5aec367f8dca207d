# Routines: the water reminder, focus blocks with their countdown, and the notices drawn from the
# agenda, all driven by host alarms through the shell.
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/agenda_notices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_notices.h
    ${CMAKE_CURRENT_LIST_DIR}/agenda_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_record.h
    ${CMAKE_CURRENT_LIST_DIR}/focus_block.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_block.h
    ${CMAKE_CURRENT_LIST_DIR}/focus_routine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_routine.h
    ${CMAKE_CURRENT_LIST_DIR}/note_reminders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/note_reminders.h
    ${CMAKE_CURRENT_LIST_DIR}/note_times.cpp
    ${CMAKE_CURRENT_LIST_DIR}/note_times.h
    ${CMAKE_CURRENT_LIST_DIR}/bubble_action.h
    ${CMAKE_CURRENT_LIST_DIR}/routine_shell.h
    ${CMAKE_CURRENT_LIST_DIR}/routine_timings.h
    ${CMAKE_CURRENT_LIST_DIR}/routines_logging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/routines_logging.h
    ${CMAKE_CURRENT_LIST_DIR}/water_routine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/water_routine.h
)
