/*
 * Formats the interface's log messages and writes them at info level through a bridge command.
 */
#include "frontend_log.h"

#include "command_bridge.h"
#include "host_commands.h"

#include <QDebug>

QString frontendLogText(const QString& level, const QString& message) {
    return QStringLiteral("[web:") + level + QStringLiteral("] ") + message;
}

void registerFrontendLogCommand(CommandBridge& bridge) {
    bridge.addCommand(host_commands::log_frontend,
                      [](const QString& level, const QString& message) -> Result<Nothing> {
                          // Without noquote() QDebug would put the line in quotation marks and
                          // escape characters in it.
                          QMessageLogger().info().noquote() << frontendLogText(level, message);
                          return {};
                      });
}
