/*
 * Tests the bridge through which the interface calls the shell's commands by name with JSON
 * arguments. A fixture registers the real commands over fakes and plain state objects, so a test
 * invokes a command and then looks at its answer and at what changed in that state. The cases
 * cover arguments refused before any effect, exact conversion, answers that come later, the order
 * of steps in the always-on-top command and the text of the log line.
 */
#include "command_bridge.h"
#include "alarms.h"
#include "always_on_top.h"
#include "fake_window.h"
#include "frontend_log.h"
#include "fullscreen_watcher.h"
#include "hit_regions.h"
#include "input_state.h"
#include "keep_awake.h"
#include "manual_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Text that does not parse gives an empty object, so a typo in a test's JSON shows up as missing
// arguments.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// The shell's commands over fake surroundings.
struct Shell {
    // Commands are registered on references to the members, and `bridge` is declared last so that
    // it is destroyed before what its commands use. The check item starts checked, which makes
    // switching it off visible.
    Shell() {
        tray.alwaysOnTop = &checkItem;
        checkItem.setCheckable(true);
        checkItem.setChecked(true);
        registerHitRegionsCommand(bridge, regions);
        registerAlwaysOnTopCommand(bridge, &window, tray);
        registerFullscreenCommand(bridge, fullscreen);
        registerKeepAwakeCommand(bridge, keepAwake);
        // Fixed answers in place of the system's idle time and mouse button.
        registerInputStateCommands(
            bridge, [] { return quint64(42); }, [] { return true; });
        registerAlarmCommands(bridge, scheduler);
        registerFrontendLogCommand(bridge);
    }

    // For commands that reply before `invoke` returns: the callback writes to a local variable, so
    // a later reply would have nowhere to go. When no answer came, an error result is returned and
    // the test can go on.
    CommandResult invoke(const QString& name, const QJsonObject& args) {
        std::optional<CommandResult> answer;
        bridge.invoke(name, args, [&](const CommandResult& r) { answer = r; });
        EXPECT_TRUE(answer.has_value()) << "synchronous commands answer at once";
        return answer.value_or(CommandResult::error(QStringLiteral("no answer")));
    }

    ManualClock clock;
    HitRegions regions;
    FullscreenState fullscreen;
    // Shared with keepAwake, so a test can read at this end what the command sent.
    std::shared_ptr<BoolChannel> channel = std::make_shared<BoolChannel>();
    KeepAwakeState keepAwake{channel};
    Alarms alarms;
    QStringList fired;
    AlarmScheduler scheduler{alarms, clock, [this](const QString& id) { fired.append(id); }};
    FakeWindow window;
    QAction checkItem;
    TrayItems tray;
    CommandBridge bridge;
};

struct Refusal {
    const char* command;
    const char* arguments;
    const char* mentions;  // the argument the refusal names besides the command
};

TEST(CommandBridge, RefusesMissingAndMistypedArgumentsBeforeTheHandlerRuns) {
    const Refusal cases[] = {
        {"set_alarm", R"({"id": "water", "delayMs": 1.5})", "delayMs"},
        {"set_alarm", R"({"id": "water", "delayMs": -1})", "delayMs"},
        {"set_alarm", R"({"id": "water", "delayMs": "10"})", "delayMs"},
        {"set_alarm", R"({"delayMs": 10})", "id"},
        {"set_alarm", R"({"id": 7, "delayMs": 10})", "id"},
        {"set_always_on_top", R"({"enabled": "true"})", "enabled"},
        {"set_always_on_top", R"({"enabled": 1})", "enabled"},
        {"set_keep_awake", R"({})", "enabled"},
        {"set_hit_regions", R"({"regions": [{"x": 1, "y": 2, "w": 3}], "ratio": 1})", "regions"},
        {"set_hit_regions", R"({"regions": [{"x": 1, "y": 2, "w": 3, "h": "4"}], "ratio": 1})",
         "regions"},
        {"set_hit_regions", R"({"regions": {"x": 1}, "ratio": 1})", "regions"},
        {"set_hit_regions", R"({"regions": [], "ratio": "1"})", "ratio"},
        {"log_frontend", R"({"level": "info"})", "message"},
        {"open_the_pod_bay_doors", R"({})", "open_the_pod_bay_doors"},
    };
    for (const Refusal& c : cases) {
        // A fresh shell for each case, so that one case's effects cannot hide or cause another's.
        Shell shell;
        // Filled beforehand: with an empty store, a refused report that still cleared the
        // rectangles would go unnoticed.
        shell.regions.replace({Rect{1, 2, 3, 4}}, 2);
        const CommandResult r = shell.invoke(QString::fromUtf8(c.command), json(c.arguments));
        EXPECT_TRUE(r.isError()) << c.command << " " << c.arguments;
        // The text must name the command as well as the argument. For the unknown command both are
        // the same word.
        EXPECT_TRUE(r.errorText().contains(QString::fromUtf8(c.mentions)) &&
                    r.errorText().contains(QString::fromUtf8(c.command)))
            << r.errorText().toStdString();
        // Nothing happened: no alarm armed, the rectangles and the window untouched.
        EXPECT_FALSE(shell.alarms.generation(QStringLiteral("water")).has_value());
        EXPECT_EQ(shell.regions.snapshot().rects, RectList({Rect{1, 2, 3, 4}}));
        EXPECT_TRUE(shell.window.calls.isEmpty());
    }
}

TEST(CommandBridge, ConvertsArgumentsExactly) {
    Shell shell;
    // A whole number written with a fraction part is still whole; 2^53 and beyond keep 64 bits.
    EXPECT_FALSE(
        shell.invoke(QStringLiteral("set_alarm"), json(R"({"id": "", "delayMs": 2.0})")).isError());
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
    EXPECT_FALSE(shell
                     .invoke(QStringLiteral("set_alarm"),
                             json(R"({"id": "far", "delayMs": 9007199254740993})"))
                     .isError());
    // An empty id is an id like any other, and a null QString finds it because Qt treats the two
    // as equal.
    EXPECT_EQ(shell.alarms.generation(QString()), 1u);

    // Keys the command does not know, here "extra" and "unused", are ignored rather than refused.
    EXPECT_FALSE(
        shell
            .invoke(
                QStringLiteral("set_hit_regions"),
                json(
                    R"({"regions": [{"x": 70, "y": 6.5, "w": 204, "h": 308, "extra": true}], "ratio": 1.5, "unused": 1})"))
            .isError());
    const auto regions = shell.regions.snapshot();
    EXPECT_EQ(regions.rects, RectList({Rect{70, 6.5, 204, 308}}));
    EXPECT_EQ(regions.ratio, 1.5);

    // An empty list is a valid report and clears the old one. A ratio of 0 is accepted too; the
    // code that uses the rectangles then falls back to the window's scale.
    EXPECT_FALSE(
        shell.invoke(QStringLiteral("set_hit_regions"), json(R"({"regions": [], "ratio": 0})"))
            .isError());
    EXPECT_TRUE(shell.regions.snapshot().rects.isEmpty());

    const CommandResult idle = shell.invoke(QStringLiteral("idle_seconds"), {});
    EXPECT_EQ(idle.jsonValue().toInteger(), 42);
    EXPECT_EQ(shell.invoke(QStringLiteral("primary_button_held"), {}).jsonValue(), true);

    shell.invoke(QStringLiteral("set_hide_on_fullscreen"), json(R"({"enabled": false})"));
    EXPECT_FALSE(shell.fullscreen.enabled());

    shell.invoke(QStringLiteral("set_keep_awake"), json(R"({"enabled": true})"));
    EXPECT_EQ(shell.channel->receive(), true);
}

TEST(CommandBridge, AsynchronousCommandsAnswerLater) {
    CommandBridge bridge;
    CommandReply pending;
    // The handler keeps the reply and returns without answering, so the reply has to stay usable
    // after `invoke` is over.
    bridge.addAsyncCommand(
        QStringLiteral("slow"), {Argument<QString>{QStringLiteral("text")}},
        [&](const CommandArguments&, CommandReply reply) { pending = std::move(reply); });
    std::optional<CommandResult> answer;
    bridge.invoke(QStringLiteral("slow"), json(R"({"text": "hola"})"),
                  [&](const CommandResult& r) { answer = r; });
    EXPECT_FALSE(answer.has_value());
    // Calling the stored reply runs the caller's callback at once, this time with raw bytes
    // instead of JSON.
    pending(CommandResult::bytes(QByteArrayLiteral("\x01\x02")));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isBytes());
    EXPECT_EQ(answer->byteValue(), QByteArrayLiteral("\x01\x02"));
}

TEST(AlwaysOnTop, AnnouncesEveryChangeAndStopsAtTheFirstFailure) {
    Shell shell;
    // Created before the first command, since a spy records just the signals sent after it exists.
    QSignalSpy announced(&shell.bridge, &CommandBridge::alwaysOnTopChanged);

    shell.invoke(QStringLiteral("set_always_on_top"), json(R"({"enabled": false})"));
    shell.invoke(QStringLiteral("set_always_on_top"), json(R"({"enabled": false})"));
    EXPECT_EQ(announced.count(), 2) << "announced also when nothing changed";
    // Second announcement, first argument: the new state.
    EXPECT_FALSE(announced.at(1).at(0).toBool());
    EXPECT_FALSE(shell.checkItem.isChecked());
    EXPECT_FALSE(shell.window.onTop);

    // The window is changed first, then the check item, then the change is announced. A refusal by
    // the window therefore leaves both later steps undone, and its own text becomes the command's
    // error.
    shell.window.alwaysOnTopError = QStringLiteral("window system says no");
    const CommandResult refused =
        shell.invoke(QStringLiteral("set_always_on_top"), json(R"({"enabled": true})"));
    EXPECT_EQ(refused.errorText(), QStringLiteral("window system says no"));
    EXPECT_FALSE(shell.checkItem.isChecked()) << "a failed window step leaves the check item";
    EXPECT_EQ(announced.count(), 2);

    // Without the tray's check item the interface gets a sentence it can show as it is.
    shell.window.alwaysOnTopError.clear();
    TrayItems noItem;
    // The callback fails the test if it runs, which shows that nothing is announced when a step
    // before it failed.
    EXPECT_EQ(apply_always_on_top(true, &shell.window, noItem,
                                  [](bool) { ADD_FAILURE() << "announced a failure"; })
                  .error(),
              QStringLiteral("El menú de la bandeja no tiene la opción Siempre encima."));
}

TEST(FrontendLog, WritesThePrefixedLine) {
    EXPECT_EQ(frontendLogText(QStringLiteral("warn"), QStringLiteral("sin voz")),
              QStringLiteral("[web:warn] sin voz"));

    Shell shell;
    // Capturing must start before the command writes; reading the captured text ends it.
    testing::internal::CaptureStderr();
    const CommandResult r = shell.invoke(QStringLiteral("log_frontend"),
                                         json(R"({"level": "", "message": "frontend listo ñ"})"));
    // An empty level keeps the brackets and the colon, and the ñ is written as its two UTF-8
    // bytes.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[web:] frontend listo \xc3\xb1\n");
    // A command with nothing to return answers with JSON null.
    EXPECT_TRUE(r.jsonValue().isNull());
}

}  // namespace
