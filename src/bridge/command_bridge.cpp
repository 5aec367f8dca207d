/*
 * Keeps the commands in a hash by name and runs calls against it. A call is looked up, its
 * arguments are converted in declared order, and only when all of them fit does the handler run. A
 * refusal goes out through the same reply as an answer, as an error text in Spanish.
 */
#include "command_bridge.h"

#include "bridge_logging.h"

CommandBridge::CommandBridge(QObject* parent) : QObject(parent) {}

void CommandBridge::addCommand(const QString& name, QList<ArgumentSpec> arguments,
                               SyncHandler handler) {
    // A second registration under the same name replaces the first. The handler left empty is how
    // invoke tells the two kinds apart.
    m_commands.insert(name, Command{std::move(arguments), std::move(handler), {}});
}

void CommandBridge::addAsyncCommand(const QString& name, QList<ArgumentSpec> arguments,
                                    AsyncHandler handler) {
    m_commands.insert(name, Command{std::move(arguments), {}, std::move(handler)});
}

void CommandBridge::invoke(const QString& name, const QJsonObject& arguments,
                           const CommandReply& reply) {
    const auto it = m_commands.constFind(name);
    if (it == m_commands.constEnd()) {
        qCWarning(lcBridge) << "unknown command" << name;
        reply(CommandResult::error(QStringLiteral("La orden \"%1\" no existe.").arg(name)));
        return;
    }
    const Command& command = *it;

    CommandArguments converted;
    // Only declared arguments are read, so extra keys in the call are ignored.
    for (const ArgumentSpec& declared : command.arguments) {
        const QJsonValue value = arguments.value(declared.key);
        // A JSON null is not undefined: it passes here and is refused below as a wrong type.
        if (value.isUndefined()) {
            reply(
                CommandResult::error(QStringLiteral("Falta el argumento \"%2\" de la orden \"%1\".")
                                         .arg(name, declared.key)));
            return;
        }
        auto argument = convertArgument(value, declared.type);
        if (!argument) {
            reply(CommandResult::error(
                QStringLiteral("El argumento \"%2\" de la orden \"%1\" debe ser %3.")
                    .arg(name, declared.key, argumentTypeName(declared.type))));
            return;
        }
        converted.add(declared.key, std::move(*argument));
    }

    if (command.sync)
        reply(command.sync(converted));
    else
        command.async(converted, reply);
}
