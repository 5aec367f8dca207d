# The window's interactive rectangles, reported to the host for click-through.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/hit_regions_reporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hit_regions_reporter.h)
