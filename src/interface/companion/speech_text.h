#pragma once

#include <QString>

// The text without emoji and their joiners and presentation selectors; the rest as it stands.
QString withoutEmoji(const QString& text);

// The form of a message that is spoken: without emoji and their joiners, without placeholders,
// with every run of white space made one space, trimmed.
QString speechText(const QString& text);
