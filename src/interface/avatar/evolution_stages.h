#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The mascot's five stages, as stage keys in the order of evolution.
inline constexpr std::array<QStringView, 5> kEvolutionStageKeys{u"fantel", u"umbrel", u"nocten",
                                                                u"vortel", u"colosel"};

// 1 to 5 for a stage key, 0 for any other text.
int evolutionStageNumber(QStringView stage);
// The stage that follows `stage`; none after the last one.
std::optional<QString> nextEvolutionStage(QStringView stage);
