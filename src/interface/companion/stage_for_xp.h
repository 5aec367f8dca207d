#pragma once

#include <QString>

#include <array>
#include <optional>

// XP at which each stage begins, in the order of kEvolutionStageKeys.
inline constexpr std::array<qint64, 5> kStageMinXp{0, 100, 300, 700, 1500};

struct StageInfo {
    // Stage key.
    QString species;
    // XP at which this stage begins.
    qint64 minXp = 0;
    // XP at which the next stage begins; none for the last stage.
    std::optional<qint64> nextXp;

    friend bool operator==(const StageInfo&, const StageInfo&) = default;
};

// The last stage whose threshold `xp` has reached; the first stage for any XP below that.
StageInfo stageForXp(qint64 xp);
