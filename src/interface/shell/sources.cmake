# Sources of this area: target_sources(chispin_interface PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file.cpp ...)
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/stage_column_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_column_layout.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_widget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_widget.h)
