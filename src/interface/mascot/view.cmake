# The mascot view: scale, hit box and device pixel ratio.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/mascot_hit_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mascot_hit_box.h
    ${CMAKE_CURRENT_LIST_DIR}/mascot_scale.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mascot_scale.h
    ${CMAKE_CURRENT_LIST_DIR}/mascot_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mascot_view.h
    ${CMAKE_CURRENT_LIST_DIR}/pixel_ratio_watch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_ratio_watch.h)
