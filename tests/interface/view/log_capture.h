#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects the warnings logged while it lives, as "category: message".
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& warnings() const { return m_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_warnings;
    QtMessageHandler m_previous;
};
