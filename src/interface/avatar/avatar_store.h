#pragma once

#include "custom_avatar.h"

#include <optional>

class SettingsStore;

// The stored custom avatar, older shape included; none when the built-in mascot is in use.
std::optional<CustomAvatar> loadCustomAvatar(const SettingsStore& settings);
// Stores `avatar`, or goes back to the built-in mascot with none. False when the store refused
// the record (no room for it) or could not save it; the previous avatar then stays.
bool saveCustomAvatar(SettingsStore& settings, const std::optional<CustomAvatar>& avatar);
