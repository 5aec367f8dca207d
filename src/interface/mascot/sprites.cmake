# The sprite sheets: their manifests, their loading and the compact images they are drawn from.
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/pending_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compact_sheet_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compact_sheet_image.h
    ${CMAKE_CURRENT_LIST_DIR}/loaded_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_manifest.cpp
)
# The sheets are decoded into large blocks from the platform layer.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/sheet_loader.cpp PROPERTIES
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform)
