#pragma once

#include "command_arguments.h"
#include "command_result.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>

// The one door between the interface and the host: named commands with typed arguments, and
// the host's three events as signals.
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

    bool hasCommand(const QString& name) const { return m_commands.contains(name); }

    // Looks the command up, converts its arguments in declared order and runs it. The reply is
    // called exactly once: at once for a refusal or a synchronous command.
    void invoke(const QString& name, const QJsonObject& arguments, const CommandReply& reply);

signals:
    void alarm(const QString& id);
    void fullscreenChanged(bool full);
    void alwaysOnTopChanged(bool enabled);

private:
    struct Command {
        QList<ArgumentSpec> arguments;
        SyncHandler sync;
        AsyncHandler async;
    };

    QHash<QString, Command> m_commands;
};
