target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/pending_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compact_sheet_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/compact_sheet_image.h
    ${CMAKE_CURRENT_LIST_DIR}/loaded_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_manifest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_player.cpp
)
