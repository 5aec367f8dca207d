#pragma once

#include <QByteArray>
#include <QString>

// The line the interface's log_frontend command writes to standard error.
QByteArray frontendLogLine(const QString& level, const QString& message);
void writeFrontendLog(const QString& level, const QString& message);
