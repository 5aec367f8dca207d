#pragma once

#include <QString>

// The Spanish text shown for an error of the cloud voice: known codes get a sentence, anything
// else is shown as it stands, cut to 160 characters.
QString fishErrorText(const QString& error);
