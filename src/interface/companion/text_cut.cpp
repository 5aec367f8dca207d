/*
 * Shortens a text by adding whole graphemes until the next one would pass the maximum, counting in
 * UTF-16 units or code points as asked.
 */
#include "text_cut.h"

#include <QTextBoundaryFinder>

namespace {

qsizetype lengthOf(QStringView text, TextLength length) {
    if (length == TextLength::Units)
        return text.size();
    qsizetype points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low surrogate right after a high one was counted with it; a lone surrogate counts as
        // one.
        if (!(i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()))
            ++points;
    }
    return points;
}

}  // namespace

QString cutText(QStringView text, qsizetype max, TextLength length) {
    // No text has more code points than units.
    if (text.size() <= max)
        return text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype kept = 0;
    qsizetype counted = 0;
    // The finder returns -1 past the end, which ends the loop. With a maximum of 3 units, "ab" and
    // a two-unit emoji give "ab", since 2 + 2 exceeds 3.
    for (qsizetype next = finder.toNextBoundary(); next > kept; next = finder.toNextBoundary()) {
        counted += lengthOf(text.sliced(kept, next - kept), length);
        if (counted > max)
            break;
        kept = next;
    }
    return text.first(kept).toString();
}
