#pragma once

#include <QJsonValue>
#include <QStringView>

#include <string_view>

// One key of the settings store with the value a reader gets when nothing usable is stored.
struct SettingKey {
    QStringView name;
    // JSON text of the default; empty for none (null).
    std::string_view defaultJson;
};

QJsonValue settingDefault(const SettingKey& key);

// Every key the interface keeps in the settings store, with its default.
namespace SettingKeys {
// {x, y} in physical pixels: the window's bottom-centre at its anchor.
inline constexpr SettingKey windowAnchor{u"windowAnchor", ""};
// The custom avatar record; null once the user went back to the built-in mascot.
inline constexpr SettingKey customAvatar{u"customAvatar", ""};
// Stage key → the user's name for that stage of the built-in mascot.
inline constexpr SettingKey baseNames{u"baseNames", "{}"};
inline constexpr SettingKey species{u"species", R"("fantel")"};
inline constexpr SettingKey alwaysOnTop{u"alwaysOnTop", "true"};
inline constexpr SettingKey mascotSize{u"mascotSize", "100"};
inline constexpr SettingKey autostartInitialized{u"autostartInitialized", "false"};
inline constexpr SettingKey hideOnFullscreen{u"hideOnFullscreen", "true"};
inline constexpr SettingKey keepAwake{u"keepAwake", "true"};
// Created from the XP total on its first read.
inline constexpr SettingKey xpLedger{u"xpLedger", ""};
// The running focus block {minutes, endsAt}, null when none runs.
inline constexpr SettingKey focus{u"focus", ""};
// Day key of the last tasks notice.
inline constexpr SettingKey tasksNoticeDay{u"tasksNoticeDay", R"("")"};
inline constexpr SettingKey lastTag{u"lastTag", R"("trabajo")"};
// Catalogue key → the user's own lines.
inline constexpr SettingKey messages{u"messages", "{}"};
inline constexpr SettingKey userName{u"userName", R"("")"};
// A stored record is laid over this one field by field.
inline constexpr SettingKey voice{
    u"voice", R"({"enabled": true, "voiceId": "", "model": "s2.1-pro", "volume": 0.8})"};
}  // namespace SettingKeys
