/*
 * Lets googletest print the progress types in readable form when an expectation fails. The
 * overloads stay at global scope beside `QString`, where argument-dependent lookup finds them.
 */
#pragma once

#include "companion/stage_for_xp.h"
#include "companion/today_stats.h"
#include "companion/xp_ledger.h"

#include <ostream>

// Readable failure messages for texts and the progress records.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const StageInfo& stage, std::ostream* os) {
    *os << "{" << stage.species.toStdString() << ", " << stage.minXp << ", next ";
    // The last stage has no next threshold, so the optional is tested before it is read.
    if (stage.nextXp)
        *os << *stage.nextXp << "}";
    else
        *os << "none}";
}
inline void PrintTo(const TodayStats& today, std::ostream* os) {
    *os << "{water " << today.water << ", focus " << today.focusMinutes << " min, xp " << today.xp
        << "}";
}
inline void PrintTo(const XpLedger& ledger, std::ostream* os) {
    *os << "{active " << ledger.active.toStdString() << ", baseline " << ledger.baseline
        << ", earned {";
    // An explicit iterator is needed for the keys; a range-based for over a Qt map yields only the
    // values.
    for (auto it = ledger.earned.begin(); it != ledger.earned.end(); ++it)
        *os << " " << it.key().toStdString() << ": " << *it;
    *os << " }}";
}
