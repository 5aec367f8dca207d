/*
 * Registers the shell's commands on the bridge, each with its argument names and types and a
 * handler that forwards to one of the services. Handlers read their arguments by the names
 * declared beside them, so both must change together. Success without data is an empty value; only
 * set_always_on_top passes on an error text.
 */
#include "host_commands.h"

#include "always_on_top.h"
#include "frontend_log.h"

void registerHostCommands(CommandBridge& bridge, const HostServices& services) {
    // The handlers outlive this call: they share one copy of the services.
    const auto shared = std::make_shared<const HostServices>(services);
    // `s` refers into the shared copy, so a handler that uses `s` captures `shared` as well to
    // keep it alive. The copy holds references and a window pointer, not the services themselves:
    // those must outlive the handlers.
    const HostServices& s = *shared;
    using T = ArgumentType;
    // One string serves as declared name and lookup key in the three on/off commands, so the two
    // cannot drift apart.
    const QString enabled = QStringLiteral("enabled");

    bridge.addCommand(QStringLiteral("set_hit_regions"),
                      {{QStringLiteral("regions"), T::Rects}, {QStringLiteral("ratio"), T::Number}},
                      [shared, &s](const CommandArguments& a) {
                          // List and ratio are replaced under a single lock, so a snapshot never
                          // pairs new rectangles with an old ratio.
                          s.hitRegions.replace(a.rects(QStringLiteral("regions")),
                                               a.number(QStringLiteral("ratio")));
                          return CommandResult::value();
                      });

    bridge.addCommand(
        QStringLiteral("set_always_on_top"), {{enabled, T::Boolean}},
        [shared, &s, &bridge, enabled](const CommandArguments& a) {
            // An empty text means the change was applied. The signal is emitted through the bridge
            // captured by reference, which is the one storing this handler.
            const QString error =
                apply_always_on_top(a.boolean(enabled), s.window, s.tray,
                                    [&bridge](bool on) { emit bridge.alwaysOnTopChanged(on); });
            return error.isEmpty() ? CommandResult::value() : CommandResult::error(error);
        });

    bridge.addCommand(QStringLiteral("set_hide_on_fullscreen"), {{enabled, T::Boolean}},
                      [shared, &s, enabled](const CommandArguments& a) {
                          s.fullscreen.setEnabled(a.boolean(enabled));
                          return CommandResult::value();
                      });

    bridge.addCommand(QStringLiteral("set_keep_awake"), {{enabled, T::Boolean}},
                      [shared, &s, enabled](const CommandArguments& a) {
                          // This only queues the value; the keep-awake worker applies it later on
                          // its own thread, so the reply does not tell whether the system accepted
                          // it.
                          s.keepAwake.send(a.boolean(enabled));
                          return CommandResult::value();
                      });

    bridge.addCommand(QStringLiteral("idle_seconds"), {}, [shared, &s](const CommandArguments&) {
        // The service counts in quint64, and the cast picks the signed integer type for the
        // answer.
        return CommandResult::value(static_cast<qint64>(s.idleSeconds()));
    });

    // A drag of the window ends when the button is let go; while the system's move loop holds
    // the pointer, the window itself hears nothing of it.
    bridge.addCommand(QStringLiteral("primary_button_held"), {},
                      [shared, &s](const CommandArguments&) {
                          return CommandResult::value(s.primaryButtonHeld());
                      });

    // Setting and cancelling share this key: the text given to set_alarm is what cancel_alarm must
    // be given to name the same alarm.
    const QString id = QStringLiteral("id");
    bridge.addCommand(QStringLiteral("set_alarm"),
                      {{id, T::Text}, {QStringLiteral("delayMs"), T::UnsignedInteger}},
                      [shared, &s, id](const CommandArguments& a) {
                          s.alarms.set(a.text(id), a.unsignedInteger(QStringLiteral("delayMs")));
                          return CommandResult::value();
                      });

    bridge.addCommand(QStringLiteral("cancel_alarm"), {{id, T::Text}},
                      [shared, &s, id](const CommandArguments& a) {
                          s.alarms.cancel(a.text(id));
                          return CommandResult::value();
                      });

    bridge.addCommand(QStringLiteral("quit"), {}, [shared, &s](const CommandArguments&) {
        s.quit();
        return CommandResult::value();
    });

    // This handler captures nothing, since the log writer is a free function and needs no service.
    bridge.addCommand(QStringLiteral("log_frontend"),
                      {{QStringLiteral("level"), T::Text}, {QStringLiteral("message"), T::Text}},
                      [](const CommandArguments& a) {
                          writeFrontendLog(a.text(QStringLiteral("level")),
                                           a.text(QStringLiteral("message")));
                          return CommandResult::value();
                      });
}
