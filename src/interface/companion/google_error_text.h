#pragma once

#include <QString>

// The Spanish text for an error of the Google commands, for every code they answer with; other
// texts (already Spanish sentences, or a system's description) are shown cut to 160 characters.
QString googleErrorText(const QString& error);
