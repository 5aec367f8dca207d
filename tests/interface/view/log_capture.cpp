/*
 * Swaps in a Qt message handler that appends warnings to the living LogCapture, reached through a
 * static pointer because a plain function handler carries no object.
 */
#include "log_capture.h"

namespace {

LogCapture* g_capture = nullptr;

}  // namespace

LogCapture::LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = nullptr;
    qInstallMessageHandler(m_previous);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_capture && type == QtWarningMsg)
        g_capture->m_warnings.append(QString::fromUtf8(context.category) + QStringLiteral(": ") +
                                     message);
}
