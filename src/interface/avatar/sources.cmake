target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/avatar_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_image_pool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_prompts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_sheet_manifest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_sheet_synthesis.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avatar_switch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/custom_avatar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cut_out_character.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cut_out_runs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cut_out_steps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/evolution_stages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_data_url.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jpeg_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pose_drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pose_slots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webp_scaled_reader.cpp
)
# Large WebP pictures are decoded straight at the working size.
find_package(WebP REQUIRED)
target_link_libraries(chispin_logic PRIVATE WebP::webp)
