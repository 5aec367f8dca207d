/*
 * Folds per-kind totals into one record: XP is summed over every kind, water and focus also fill
 * their own figures.
 */
#include "today_stats.h"

TodayStats todayStatsFrom(const QList<XpKindTotals>& totals) {
    TodayStats stats;
    for (const XpKindTotals& kind : totals) {
        if (kind.kind == u"water")
            stats.water += kind.n;
        else if (kind.kind == u"focus")
            stats.focusMinutes += kind.minutes.value_or(0);
        stats.xp += kind.xp;
    }
    return stats;
}
