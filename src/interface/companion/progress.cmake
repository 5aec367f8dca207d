# Progress and evolution: the stages by XP, what each act earns, today's figures, the XP ledger
# that gives every avatar its own progress, and the progress object the shell shows.
target_sources(chispin_logic PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ledger_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ledger_store.h
    ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress.h
    ${CMAKE_CURRENT_LIST_DIR}/stage_for_xp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stage_for_xp.h
    ${CMAKE_CURRENT_LIST_DIR}/today_stats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/today_stats.h
    ${CMAKE_CURRENT_LIST_DIR}/xp_ledger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xp_ledger.h
    ${CMAKE_CURRENT_LIST_DIR}/xp_rules.h
)
