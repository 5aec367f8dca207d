/*
 * Finds, fills and strips brace-enclosed words with one shared pattern, so the three operations
 * agree on what a placeholder is.
 */
#include "placeholders.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& placeholderPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(\{([\p{L}\p{Nd}_]+)\})"));
    return pattern;
}

}  // namespace

QString fillPlaceholders(const QString& line, const PlaceholderValues& values) {
    QString filled;
    filled.reserve(line.size());
    // End of the last replaced match. Text from here is copied only at the next replacement or at
    // the end, so a placeholder without a value goes along unchanged, braces included.
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : placeholderPattern().globalMatch(line)) {
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd())
            continue;
        filled += QStringView(line).sliced(copied, match.capturedStart() - copied);
        // Put in as it is: braces inside a value are not filled in turn.
        filled += *value;
        copied = match.capturedEnd();
    }
    filled += QStringView(line).sliced(copied);
    return filled;
}

QStringList placeholderWords(const QString& line) {
    QStringList words;
    for (const QRegularExpressionMatch& match : placeholderPattern().globalMatch(line))
        words.append(match.captured(1));
    return words;
}

QString removePlaceholders(const QString& text) {
    return QString(text).remove(placeholderPattern());
}
