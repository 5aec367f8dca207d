/*
 * Finds the evolution stage for an XP total by climbing the ascending thresholds.
 */
#include "stage_for_xp.h"

#include "avatar/evolution_stages.h"

static_assert(kStageMinXp.size() == kEvolutionStageKeys.size());

StageInfo stageForXp(qint64 xp) {
    std::size_t stage = 0;
    // 300 XP stops at index 2, with 700 as the next threshold.
    while (stage + 1 < kStageMinXp.size() && xp >= kStageMinXp[stage + 1])
        ++stage;
    const bool last = stage + 1 == kStageMinXp.size();
    return {kEvolutionStageKeys[stage].toString(), kStageMinXp[stage],
            last ? std::nullopt : std::optional<qint64>(kStageMinXp[stage + 1])};
}
