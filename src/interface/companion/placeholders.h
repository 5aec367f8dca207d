#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Placeholders are brace-enclosed words (letters, digits and underscores) inside a message line,
// such as {usuario}.

// Placeholder word → the text put in its place.
using PlaceholderValues = QHash<QString, QString>;

// `line` with every placeholder that has a value replaced by it; others stay as they are.
QString fillPlaceholders(const QString& line, const PlaceholderValues& values);
// The words of the placeholders in `line`, in order.
QStringList placeholderWords(const QString& line);
// `text` without any placeholder.
QString removePlaceholders(const QString& text);
