target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/avatar_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_prompts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/custom_avatar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cut_out_runs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/evolution_stages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/name_cut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pose_slots.cpp
)
