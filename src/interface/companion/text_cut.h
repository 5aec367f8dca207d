#pragma once

#include <QString>
#include <QStringView>

// The first `maxUnits` UTF-16 code units of `text`, one fewer where the cut would split a
// character made of two.
QString cutText(QStringView text, qsizetype maxUnits);
