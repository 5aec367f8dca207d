/*
 * Maps stage keys to their 1-based place in the order of evolution, and from there to the
 * following key.
 */
#include "evolution_stages.h"

#include <algorithm>

int evolutionStageNumber(QStringView stage) {
    const auto it = std::find(kEvolutionStageKeys.begin(), kEvolutionStageKeys.end(), stage);
    return it == kEvolutionStageKeys.end() ? 0
                                           : static_cast<int>(it - kEvolutionStageKeys.begin()) + 1;
}

std::optional<QString> nextEvolutionStage(QStringView stage) {
    const int number = evolutionStageNumber(stage);
    if (number == 0 || number == static_cast<int>(kEvolutionStageKeys.size()))
        return std::nullopt;
    // The 1-based number of a stage is also the 0-based index of the next.
    return kEvolutionStageKeys[static_cast<std::size_t>(number)].toString();
}
