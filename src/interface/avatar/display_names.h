#pragma once

#include "custom_avatar.h"

#include <QString>
#include <QStringView>

#include <optional>

class SettingsStore;

// Names of the mascot's stages. Calls without an avatar use the stored one; those given an
// avatar use that one, none meaning the built-in mascot.

// The user's own name for `stage`, trimmed: the avatar's when there is one, else the built-in
// mascot's; none when missing or blank.
std::optional<QString> customStageName(const SettingsStore& settings, QStringView stage);
std::optional<QString> customStageName(const SettingsStore& settings, QStringView stage,
                                       const std::optional<CustomAvatar>& avatar);

// The name shown and spoken for `stage`.
QString displayName(const SettingsStore& settings, QStringView stage);
QString displayName(const SettingsStore& settings, QStringView stage,
                    const std::optional<CustomAvatar>& avatar);

// The built-in mascot's own name for `stage`, as it ships.
QString defaultStageName(QStringView stage);

// The built-in mascot's first name, as the user may have renamed it.
QString builtInName(const SettingsStore& settings);

// The user's names for the built-in mascot's stages.
StageNames readBaseNames(const SettingsStore& settings);
void writeBaseNames(SettingsStore& settings, const StageNames& names);
