target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/json_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_notice_texts.h
    ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
)
