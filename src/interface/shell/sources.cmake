# The shell around the mascot: the stage container, what it shows, and the interface half as a
# whole with the companion behind it.
include(${CMAKE_CURRENT_LIST_DIR}/shell_state.cmake)
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/companion_core.cpp
    ${CMAKE_CURRENT_LIST_DIR}/companion_core.h
    ${CMAKE_CURRENT_LIST_DIR}/companion_interface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/companion_interface.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_column_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_column_layout.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_views.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_views.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_widget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_widget.h)
include(${CMAKE_CURRENT_LIST_DIR}/widgets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/agenda.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/settings_panel.cmake)
