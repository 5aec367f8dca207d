# Progress and evolution: the stages by XP, and the XP ledger that gives every avatar its own progress.
target_sources(chispin_interface PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ledger_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ledger_store.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_for_xp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_for_xp.h
    ${CMAKE_CURRENT_LIST_DIR}/xp_ledger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xp_ledger.h
)
