#pragma once

#include "command_arguments.h"
#include "command_result.h"
#include "host_command.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <type_traits>

// The one door between the interface and the host: named commands with typed arguments, and
// the host's events as signals.
class CommandBridge final : public QObject {
    Q_OBJECT
public:
    using SyncHandler = std::function<CommandResult(const CommandArguments&)>;
    using AsyncHandler = std::function<void(const CommandArguments&, CommandReply)>;

    explicit CommandBridge(QObject* parent = nullptr);

    // Commands that answer at once, on the event loop.
    void addCommand(const QString& name, QList<ArgumentSpec> arguments, SyncHandler handler);
    // Commands that answer later through the reply they are handed.
    void addAsyncCommand(const QString& name, QList<ArgumentSpec> arguments, AsyncHandler handler);

    // A declared command, answered at once by `handler`: it takes the declared arguments' values
    // and returns the declared answer or a Failure.
    template <typename Answer, typename... Args, typename Handler>
    void addCommand(const HostCommand<Answer, Args...>& command, Handler handler) {
        static_assert(std::is_invocable_r_v<Result<Answer>, Handler&, const Args&...>,
                      "the handler must take the command's arguments and give its answer");
        addCommand(command.name(), command.arguments(),
                   [command, handler = std::move(handler)](const CommandArguments& a) {
                       return commandResult(Result<Answer>(command.dispatch(a, handler)));
                   });
    }
    // A declared command answered later: `handler` takes the declared arguments' values and the
    // reply that takes its one outcome.
    template <typename Answer, typename... Args, typename Handler>
    void addAsyncCommand(const HostCommand<Answer, Args...>& command, Handler handler) {
        static_assert(std::is_invocable_v<Handler&, const Args&..., AnswerReply<Answer>>,
                      "the handler must take the command's arguments and a reply of its answer");
        addAsyncCommand(
            command.name(), command.arguments(),
            [command, handler = std::move(handler)](const CommandArguments& a, CommandReply reply) {
                AnswerReply<Answer> typed = [reply =
                                                 std::move(reply)](const Result<Answer>& outcome) {
                    reply(commandResult(outcome));
                };
                command.dispatch(
                    a, [&](const Args&... values) { handler(values..., std::move(typed)); });
            });
    }

    bool hasCommand(const QString& name) const { return m_commands.contains(name); }
    // The names of the registered commands and the arguments each one reads, for a stand-in that
    // must answer the same calls.
    QStringList commandNames() const { return m_commands.keys(); }
    QList<ArgumentSpec> commandArguments(const QString& name) const {
        return m_commands.value(name).arguments;
    }

    // Looks the command up, converts its arguments in declared order and runs it. The reply is
    // called exactly once: at once for a refusal or a synchronous command.
    void invoke(const QString& name, const QJsonObject& arguments, const CommandReply& reply);

signals:
    void alarm(const QString& id);
    void fullscreenChanged(bool full);
    void alwaysOnTopChanged(bool enabled);
    // The wall clock may have jumped against the steady one: after the machine woke (`woke`), or
    // the system clock or time zone changed. `movedMs` is how far the wall clock moved beyond
    // the steady clock since the last such event (negative when set back), and for a wake at
    // least the time the machine slept.
    void clockChanged(qint64 movedMs, bool woke);
    // The user's session was locked or unlocked.
    void sessionLockedChanged(bool locked);
    // The person asked for the menu from outside the window: the tray, the desktop-wide
    // shortcut or a second start.
    void menuRequested();

private:
    struct Command {
        QList<ArgumentSpec> arguments;
        SyncHandler sync;
        AsyncHandler async;
    };

    QHash<QString, Command> m_commands;
};
