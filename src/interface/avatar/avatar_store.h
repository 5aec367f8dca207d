#pragma once

#include "custom_avatar.h"

#include <QtGlobal>

#include <optional>

class SettingsStore;

// Room of the settings store an avatar always leaves to the other settings, so the XP ledger, the
// names and the messages can still be stored beside the largest avatar.
inline constexpr qsizetype kRoomLeftByAvatar = 128 * 1024;

// The stored custom avatar, older shape included; none when the built-in mascot is in use.
std::optional<CustomAvatar> loadCustomAvatar(const SettingsStore& settings);
// Stores `avatar`, or goes back to the built-in mascot with none. False when the store refused
// the record (no room for it beside the room kept for the other settings) or could not save it;
// the previous avatar then stays.
bool saveCustomAvatar(SettingsStore& settings, const std::optional<CustomAvatar>& avatar);
