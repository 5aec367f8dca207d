# The stage: the main window's content and its column, the views that stand above the mascot,
# and the interface half put together.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/companion_interface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/companion_interface.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_column_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_column_layout.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_views.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_views.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_widget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_widget.h
    ${CMAKE_CURRENT_LIST_DIR}/widget_shell_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/widget_shell_window.h
)
