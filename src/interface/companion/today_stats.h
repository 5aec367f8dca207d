#pragma once

#include "xp_kind_totals.h"

#include <QList>

// What the user did today, across all avatars.
struct TodayStats {
    // Glasses logged, those past the day's cap included.
    qint64 water = 0;
    qint64 focusMinutes = 0;
    // XP earned by every act of today.
    qint64 xp = 0;

    friend bool operator==(const TodayStats&, const TodayStats&) = default;
};

// Today's stats from today's XP events added up per kind.
TodayStats todayStatsFrom(const QList<XpKindTotals>& totals);
