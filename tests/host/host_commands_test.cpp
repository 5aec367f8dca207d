#include "command_bridge.h"
#include "host.h"
#include "host_client.h"
#include "manual_clock.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Each call the interface makes, through its client, reaches a command that the real host
// registers, under the name and with the arguments that command reads. A stand-in bridge with the
// host's commands and argument lists takes the calls, so nothing of the host actually runs.
TEST(HostCommands, EveryCallOfTheInterfaceReachesACommandTheHostRegisters) {
    ManualClock clock;
    Host host(clock, QIcon());
    host.start();
    const CommandBridge& registered = host.bridge();

    CommandBridge standIn;
    QStringList reached;
    for (const QString& name : registered.commandNames()) {
        standIn.addCommand(name, registered.commandArguments(name),
                           [&reached, name](const CommandArguments&) {
                               reached.append(name);
                               return CommandResult::value();
                           });
    }
    HostClient client(standIn);
    QObject context;
    const auto ignore = [](auto&&...) {};

    const struct {
        QString command;
        std::function<void()> call;
    } calls[] = {
        {u"set_hit_regions"_s, [&] { client.setHitRegions({QRectF(1, 2, 30.5, 40)}, 1.25); }},
        {u"primary_button_held"_s, [&] { client.primaryButtonHeld(&context, ignore); }},
        {u"set_alarm"_s, [&] { client.setAlarm(u"event:x"_s, 1ULL << 60); }},
        {u"cancel_alarm"_s, [&] { client.cancelAlarm(u"water"_s); }},
        {u"idle_seconds"_s, [&] { client.idleSeconds(&context, ignore); }},
        {u"set_always_on_top"_s, [&] { client.setAlwaysOnTop(false); }},
        {u"set_hide_on_fullscreen"_s, [&] { client.setHideOnFullscreen(true); }},
        {u"set_keep_awake"_s, [&] { client.setKeepAwake(true); }},
        {u"set_global_shortcut"_s, [&] { client.setGlobalShortcut(false, &context, ignore); }},
        {u"autostart_is_enabled"_s, [&] { client.autostartIsEnabled(&context, ignore); }},
        {u"autostart_enable"_s, [&] { client.autostartEnable(&context, ignore); }},
        {u"autostart_disable"_s, [&] { client.autostartDisable(&context, ignore); }},
        {u"quit"_s, [&] { client.quit(); }},
        {u"log_frontend"_s, [&] { client.logFrontend(u"info"_s, u"listo"_s); }},
        {u"fish_tts"_s, [&] { client.fishTts(u"hola"_s, {}, u"s1"_s, ignore); }},
        {u"has_fish_key"_s, [&] { client.hasFishKey(&context, ignore); }},
        {u"set_fish_key"_s, [&] { client.setFishKey(u"k"_s, &context, ignore); }},
        {u"delete_fish_key"_s, [&] { client.deleteFishKey(&context, ignore); }},
        {u"has_system_voice"_s, [&] { client.hasSystemVoice(&context, ignore); }},
        {u"google_status"_s, [&] { client.googleStatus(&context, ignore); }},
        {u"google_set_client"_s,
         [&] { client.googleSetClient(u"id"_s, u"s"_s, &context, ignore); }},
        {u"google_connect"_s, [&] { client.googleConnect(&context, ignore); }},
        {u"google_disconnect"_s, [&] { client.googleDisconnect(&context, ignore); }},
        {u"google_get"_s, [&] { client.googleGet(u"https://x"_s, &context, ignore); }},
    };
    for (const auto& c : calls) {
        reached.clear();
        c.call();
        EXPECT_EQ(reached, QStringList{c.command}) << c.command.toStdString();
    }
}

}  // namespace
