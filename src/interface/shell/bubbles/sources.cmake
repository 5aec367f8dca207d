# What speaks above the mascot: the speech bubble, the menu and the focus pill.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/focus_pill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_pill.h
    ${CMAKE_CURRENT_LIST_DIR}/menu_bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_bubble.h
    ${CMAKE_CURRENT_LIST_DIR}/speech_bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speech_bubble.h
)
# The speech bubble alone asks the platform layer how screen readers hear of it.
target_link_libraries(chispin_interface PRIVATE $<LINK_ONLY:chispin_platform>)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/speech_bubble.cpp PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform)
