#pragma once

#include "message_catalogue.h"

#include <QString>
#include <QStringList>

class SettingsStore;

// The longest name the user may give themselves, in UTF-16 code units.
inline constexpr qsizetype kUserNameMaxLength = 20;

// The user's stored lines for `key` as they were typed; entries that are not text are skipped.
QStringList storedMessageLines(const SettingsStore& settings, MessageKey key);
// What the user wants to be called, untrimmed; a longer stored name is cut to the longest allowed.
QString readUserName(const SettingsStore& settings);
