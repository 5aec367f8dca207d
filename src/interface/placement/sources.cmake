# Window placement: the window port and the placement logic; the port's Qt implementation moves
# a widget, so it is the widget library's.
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/anchor_store.h
    ${CMAKE_CURRENT_LIST_DIR}/monitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/monitor.h
    ${CMAKE_CURRENT_LIST_DIR}/pixel_rounding.h
    ${CMAKE_CURRENT_LIST_DIR}/screen_mapping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_anchor_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_mapping.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_layout.h
    ${CMAKE_CURRENT_LIST_DIR}/window_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_placement.h
    ${CMAKE_CURRENT_LIST_DIR}/window_port.h)
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/qt_window_port.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qt_window_port.h)
