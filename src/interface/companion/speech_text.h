#pragma once

#include <QString>

// The form of a message that is spoken: without emoji and their joiners, without placeholders,
// with every run of white space made one space, trimmed.
QString speechText(const QString& text);
