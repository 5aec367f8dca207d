#include "frontend_log.h"

#include "command_bridge.h"

#include <QDebug>

QString frontendLogText(const QString& level, const QString& message) {
    return QStringLiteral("[web:") + level + QStringLiteral("] ") + message;
}

void registerFrontendLogCommand(CommandBridge& bridge) {
    const Argument<QString> level{QStringLiteral("level")};
    const Argument<QString> message{QStringLiteral("message")};
    bridge.addCommand(QStringLiteral("log_frontend"), {level, message},
                      [level, message](const CommandArguments& a) {
                          QMessageLogger().info().noquote()
                              << frontendLogText(a.value(level), a.value(message));
                          return CommandResult::value();
                      });
}
