#pragma once

#include <QString>
#include <QStringView>

// How the length of a text is counted.
enum class TextLength {
    // UTF-16 code units, as a text field's maximum counts them.
    Units,
    // Unicode code points: an emoji of two units counts once.
    CodePoints,
};

// The longest start of `text` at most `max` long that ends between two characters as a reader
// sees them: an emoji, a flag or a letter with its accents stays whole or goes.
QString cutText(QStringView text, qsizetype max, TextLength length = TextLength::Units);
