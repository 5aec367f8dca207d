#include "frontend_log.h"

#include <cstdio>

QByteArray frontendLogLine(const QString& level, const QString& message) {
    return (QStringLiteral("[web:") + level + QStringLiteral("] ") + message + u'\n').toUtf8();
}

void writeFrontendLog(const QString& level, const QString& message) {
    const QByteArray line = frontendLogLine(level, message);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
