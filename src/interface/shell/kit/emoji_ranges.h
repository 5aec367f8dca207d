#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

// The parts of `text` that ask to be drawn as colour emoji (a character followed by U+FE0F, the
// emoji presentation selector), each set in the system's colour emoji font at `font`'s size. Qt
// takes each character from the first font of the list that has it, and the text fonts have a
// plain one-colour glyph of their own for some emoji (⚙ among them). Empty when the system has
// no colour emoji font or the text asks for none.
QList<QTextLayout::FormatRange> emojiRanges(const QString& text, const QFont& font);
