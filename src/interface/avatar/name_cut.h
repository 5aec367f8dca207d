#pragma once

#include <QString>
#include <QStringView>

// Longest name the user may give the avatar or a stage, in UTF-16 code units.
inline constexpr qsizetype kNameMaxUnits = 20;

// The longest start of `text` that fits in `maxUnits` UTF-16 code units and ends between two
// characters as a reader sees them: an emoji or a letter with its accents stays whole or goes.
QString cutName(QStringView text, qsizetype maxUnits = kNameMaxUnits);
