#pragma once

#include "companion/text_cut.h"

#include <QString>
#include <QStringView>

// Longest name the user may give the avatar or a stage, in UTF-16 code units.
inline constexpr qsizetype kNameMaxUnits = 20;

// The longest start of `text` that fits a name and ends between two whole characters.
inline QString cutName(QStringView text) {
    return cutText(text, kNameMaxUnits);
}
