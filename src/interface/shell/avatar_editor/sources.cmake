# The avatar editor: the editor, its guide, its preview and the pose slots.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/avatar_editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_editor.h
    ${CMAKE_CURRENT_LIST_DIR}/avatar_guide.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_guide.h
    ${CMAKE_CURRENT_LIST_DIR}/avatar_preview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_preview.h
    ${CMAKE_CURRENT_LIST_DIR}/pose_slot_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pose_slot_button.h
)
