#pragma once

#include <QtGlobal>

// What each act earns.

// XP of a glass of water while the day's cap is not reached.
inline constexpr qint64 kWaterXp = 10;
// Glasses of a day that earn XP; later ones are logged with none.
inline constexpr qint64 kWaterGlassesWithXp = 8;

// XP of the next glass when `glassesToday` are already logged today.
constexpr qint64 waterXp(qint64 glassesToday) {
    return glassesToday < kWaterGlassesWithXp ? kWaterXp : 0;
}

// XP of a finished focus block: one per minute.
constexpr qint64 focusXp(qint64 minutes) {
    return minutes;
}
