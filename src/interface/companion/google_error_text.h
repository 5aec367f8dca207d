#pragma once

#include <QString>

// The Spanish text for an error of the Google commands; texts it does not know are shown cut to
// 160 characters.
QString googleErrorText(const QString& error);
