/*
 * Shortens a text to a limit counted in UTF-16 units without splitting a character that takes
 * several units.
 */
#include "name_cut.h"

#include <QTextBoundaryFinder>

#include <algorithm>

QString cutName(QStringView text, qsizetype maxUnits) {
    if (text.size() <= maxUnits)
        return text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(maxUnits);
    // With a limit of 3, "ab" followed by a two-unit emoji is cut back to "ab".
    const qsizetype end = finder.isAtBoundary() ? maxUnits : finder.toPreviousBoundary();
    return text.first(std::max<qsizetype>(end, 0)).toString();
}
