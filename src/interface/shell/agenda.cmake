# The agenda in the shell: its state (status, last read, error, loading) and its panel.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/agenda_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_list.h
    ${CMAKE_CURRENT_LIST_DIR}/agenda_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_panel.h
    ${CMAKE_CURRENT_LIST_DIR}/agenda_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/agenda_state.h)
