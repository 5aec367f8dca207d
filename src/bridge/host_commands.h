#pragma once

#include "command_answer.h"
#include "host_command.h"
#include "rect.h"

#include <QByteArray>
#include <QString>

// Every command the host offers the interface, each declared once with its arguments and answer.
namespace host_commands {

// The window's interactive rectangles, and the ratio of the window's physical pixels to them.
inline const HostCommand<Nothing, RectList, double> set_hit_regions{
    QStringLiteral("set_hit_regions"), {QStringLiteral("regions")}, {QStringLiteral("ratio")}};
// Null, or the window's error text.
inline const HostCommand<Nothing, bool> set_always_on_top{QStringLiteral("set_always_on_top"),
                                                          {QStringLiteral("enabled")}};
inline const HostCommand<Nothing, bool> set_hide_on_fullscreen{
    QStringLiteral("set_hide_on_fullscreen"), {QStringLiteral("enabled")}};
inline const HostCommand<Nothing, bool> set_keep_awake{QStringLiteral("set_keep_awake"),
                                                       {QStringLiteral("enabled")}};
// Whole seconds since the user's last keyboard or mouse input.
inline const HostCommand<quint64> idle_seconds{QStringLiteral("idle_seconds")};
// Whether the primary mouse button is held down, as the system sees it.
inline const HostCommand<bool> primary_button_held{QStringLiteral("primary_button_held")};
// Arms the one-shot alarm "id" to fire after "delayMs" milliseconds.
inline const HostCommand<Nothing, QString, quint64> set_alarm{
    QStringLiteral("set_alarm"), {QStringLiteral("id")}, {QStringLiteral("delayMs")}};
inline const HostCommand<Nothing, QString> cancel_alarm{QStringLiteral("cancel_alarm"),
                                                        {QStringLiteral("id")}};
inline const HostCommand<Nothing> quit{QStringLiteral("quit")};
// The desktop-wide shortcut that opens the menu; null, "shortcut_taken" when the system refused
// it (another program holds it), or "shortcut_unavailable" without the facility.
inline const HostCommand<Nothing, bool> set_global_shortcut{QStringLiteral("set_global_shortcut"),
                                                            {QStringLiteral("enabled")}};
inline const HostCommand<Nothing, QString, QString> log_frontend{
    QStringLiteral("log_frontend"), {QStringLiteral("level")}, {QStringLiteral("message")}};

// The start at log-on; enabling and disabling answer null or the system's error text.
inline const HostCommand<bool> autostart_is_enabled{QStringLiteral("autostart_is_enabled")};
inline const HostCommand<Nothing> autostart_enable{QStringLiteral("autostart_enable")};
inline const HostCommand<Nothing> autostart_disable{QStringLiteral("autostart_disable")};

// The Google connection; each one may answer an error text instead.
inline const HostCommand<GoogleStatus> google_status{QStringLiteral("google_status")};
inline const HostCommand<Nothing, QString, QString> google_set_client{
    QStringLiteral("google_set_client"), {QStringLiteral("id")}, {QStringLiteral("secret")}};
inline const HostCommand<Nothing> google_connect{QStringLiteral("google_connect")};
inline const HostCommand<Nothing> google_disconnect{QStringLiteral("google_disconnect")};
// The body read from "url".
inline const HostCommand<QString, QString> google_get{QStringLiteral("google_get"),
                                                      {QStringLiteral("url")}};

// The cloud voice: the clip of "text" in voice "voiceId" by "model", and its key.
inline const HostCommand<QByteArray, QString, QString, QString> fish_tts{
    QStringLiteral("fish_tts"),
    {QStringLiteral("text")},
    {QStringLiteral("voiceId")},
    {QStringLiteral("model")}};
inline const HostCommand<Nothing, QString> set_fish_key{QStringLiteral("set_fish_key"),
                                                        {QStringLiteral("key")}};
inline const HostCommand<bool> has_fish_key{QStringLiteral("has_fish_key")};
inline const HostCommand<Nothing> delete_fish_key{QStringLiteral("delete_fish_key")};
// Whether the system has a Spanish voice for when the cloud voice cannot speak: false only where
// the system can tell it has none.
inline const HostCommand<bool> has_system_voice{QStringLiteral("has_system_voice")};

}  // namespace host_commands
