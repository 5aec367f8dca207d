# Sources of this area: target_sources(chispin_interface PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file.cpp ...)
