#pragma once

#include <QString>

class CommandBridge;

// The interface's log_frontend line: "[web:" + level + "] " + message.
QString frontendLogText(const QString& level, const QString& message);

// log_frontend: the line goes through Qt's message handler like every other log line, in the
// default category, which the standard handler writes to standard error unprefixed.
void registerFrontendLogCommand(CommandBridge& bridge);
