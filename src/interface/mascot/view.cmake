# The mascot view: scale, hit box, device pixel ratio, and the canvas with the player that steps
# through its frames.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/mascot_hit_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mascot_hit_box.h
    ${CMAKE_CURRENT_LIST_DIR}/mascot_scale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mascot_scale.h
    ${CMAKE_CURRENT_LIST_DIR}/mascot_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mascot_view.h
    ${CMAKE_CURRENT_LIST_DIR}/pixel_ratio_watch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_ratio_watch.h
    ${CMAKE_CURRENT_LIST_DIR}/sprite_canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_canvas.h
    ${CMAKE_CURRENT_LIST_DIR}/sprite_player.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_player.h)
# The canvas lets the platform layer's window system keep its frames where it can.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/sprite_canvas.cpp PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform)
