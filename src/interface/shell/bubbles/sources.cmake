# What speaks above the mascot: the speech bubble, the menu and the focus pill.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/focus_pill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/focus_pill.h
    ${CMAKE_CURRENT_LIST_DIR}/menu_bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_bubble.h
    ${CMAKE_CURRENT_LIST_DIR}/speech_bubble.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speech_bubble.h
)
