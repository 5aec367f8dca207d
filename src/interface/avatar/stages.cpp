/*
 * Finds a stage's place in kStageKeys, counted from 1 with 0 for an unknown key, and the stage
 * after it.
 */
#include "stages.h"

#include <algorithm>

int stageNumber(QStringView stage) {
    const auto it = std::find(kStageKeys.begin(), kStageKeys.end(), stage);
    return it == kStageKeys.end() ? 0 : static_cast<int>(it - kStageKeys.begin()) + 1;
}

std::optional<QString> nextStage(QStringView stage) {
    const int number = stageNumber(stage);
    if (number == 0 || number == static_cast<int>(kStageKeys.size()))
        return std::nullopt;
    // Numbers start at 1 and indexes at 0, so the number of a stage is the index of the next one.
    return kStageKeys[static_cast<std::size_t>(number)].toString();
}
