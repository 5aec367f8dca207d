# The agenda: its requests and their reading, the read itself, the error texts of the Google
# commands and the grouping of tasks.
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/agenda_fetch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_fetch.h
    ${CMAKE_CURRENT_LIST_DIR}/agenda_reading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_reading.h
    ${CMAKE_CURRENT_LIST_DIR}/google_error_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/google_error_text.h
    ${CMAKE_CURRENT_LIST_DIR}/group_tasks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/group_tasks.h
)
