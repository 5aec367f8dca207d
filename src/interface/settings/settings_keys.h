#pragma once

#include <QJsonValue>
#include <QStringView>

#include <array>
#include <string_view>

// Turns a stored value into the one readers get; undefined when the value is of no use, which
// then reads as the default.
using SettingCheck = QJsonValue (*)(const QJsonValue& stored);

// One key of the settings store with the value a reader gets when nothing usable is stored.
struct SettingKey {
    QStringView name;
    // JSON text of the default; empty for none (null).
    std::string_view defaultJson;
    // None: every stored value is read as it is.
    SettingCheck check = nullptr;
};

QJsonValue settingDefault(const SettingKey& key);

namespace setting_checks {
// An evolution stage key.
QJsonValue stageKey(const QJsonValue& stored);
// A size in percent, held between 50 and 200.
QJsonValue mascotSize(const QJsonValue& stored);
// The voice record without a `model` outside the offered ones, which then reads as the default.
QJsonValue voice(const QJsonValue& stored);
}  // namespace setting_checks

// Every key the interface keeps in the settings store, with its default.
namespace SettingKeys {
// {x, y} in physical pixels: the window's bottom-centre at its anchor.
inline constexpr SettingKey windowAnchor{u"windowAnchor", ""};
// The custom avatar record; null once the user went back to the built-in mascot.
inline constexpr SettingKey customAvatar{u"customAvatar", ""};
// Stage key → the user's name for that stage of the built-in mascot.
inline constexpr SettingKey baseNames{u"baseNames", "{}"};
inline constexpr SettingKey species{u"species", R"("fantel")", &setting_checks::stageKey};
inline constexpr SettingKey alwaysOnTop{u"alwaysOnTop", "true"};
inline constexpr SettingKey mascotSize{u"mascotSize", "100", &setting_checks::mascotSize};
inline constexpr SettingKey autostartInitialized{u"autostartInitialized", "false"};
inline constexpr SettingKey hideOnFullscreen{u"hideOnFullscreen", "true"};
inline constexpr SettingKey keepAwake{u"keepAwake", "true"};
// Ctrl+Alt+Espacio opens the menu from anywhere on the desktop.
inline constexpr SettingKey globalShortcut{u"globalShortcut", "true"};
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
    u"voice", R"({"enabled": true, "voiceId": "", "model": "s2.1-pro", "volume": 0.8})",
    &setting_checks::voice};

// Every key above: what the store holds under any other name is no setting of this program.
inline constexpr std::array<const SettingKey*, 16> all{
    &windowAnchor, &customAvatar,         &baseNames,        &species,   &alwaysOnTop,
    &mascotSize,   &autostartInitialized, &hideOnFullscreen, &keepAwake, &xpLedger,
    &focus,        &tasksNoticeDay,       &lastTag,          &messages,  &userName,
    &voice};
}  // namespace SettingKeys
