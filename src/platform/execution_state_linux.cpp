/*
 * Keeps a Linux desktop awake by holding two D-Bus requests, one on the session bus and one on the
 * system bus. setKeepAwake(true) tries both in turn, and neither depends on the other's success,
 * so one may be held without the other. The state lives in Impl as a cookie and a file descriptor,
 * and whether each is set decides if there is anything to take or give back. Nothing locks that
 * state, so calls on one object must not overlap.
 */
#include "execution_state.h"

#include "product.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>

#include <optional>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcKeepAwake, "chispin.keepawake", QtInfoMsg)

constexpr int kCallTimeoutMs = 2000;

const QString kAppName = QStringLiteral(CHISPIN_PRODUCT_NAME);
const QString kReason = QStringLiteral("Mantener el PC despierto");

// A blocking call with a short timeout. QDBusConnection is thread-safe: this works from any thread,
// including a std::thread without an event loop.
QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method,
                  const QList<QVariant>& arguments) {
    // Failure comes back as a message too: after an error or a timeout the reply's type is not
    // ReplyMessage, which callers test before they read any arguments.
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

// Two inhibitors, each taken once and given back on false:
//  - the session's screen saver (org.freedesktop.ScreenSaver): no blanking, no locking;
//  - logind's "sleep:idle" block inhibitor on the system bus: no automatic suspend.
// A missing bus or service only leaves a debug line; the next `true` tries again.
struct ExecutionState::Impl {
    // Empty means not held. The optional keeps that apart from the cookie's value, so even a
    // cookie of 0 counts as held.
    std::optional<uint> screenSaverCookie;
    QDBusUnixFileDescriptor logindInhibitor;  // holding it open keeps the inhibitor

    void inhibitScreenSaver() {
        // A second Inhibit would overwrite the first cookie, and that request could then no longer
        // be withdrawn by number.
        if (screenSaverCookie)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qCDebug(lcKeepAwake) << "no session bus:" << bus.lastError().message();
            return;
        }
        const QDBusMessage reply = call(bus, QStringLiteral("org.freedesktop.ScreenSaver"),
                                        QStringLiteral("/org/freedesktop/ScreenSaver"),
                                        QStringLiteral("org.freedesktop.ScreenSaver"),
                                        QStringLiteral("Inhibit"), {kAppName, kReason});
        // The check for empty arguments protects constFirst() below, which needs at least one
        // element.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCDebug(lcKeepAwake) << "screen saver inhibit unavailable:" << reply.errorMessage();
            return;
        }
        screenSaverCookie = reply.arguments().constFirst().toUInt();
    }

    void releaseScreenSaver() {
        if (!screenSaverCookie)
            return;
        const uint cookie = *screenSaverCookie;
        // Forgotten before the call: even if UnInhibit fails, the next true asks for a new cookie
        // instead of taking the old one as still held.
        screenSaverCookie.reset();
        const QDBusMessage reply = call(
            QDBusConnection::sessionBus(), QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"), {cookie});
        if (reply.type() != QDBusMessage::ReplyMessage)
            qCDebug(lcKeepAwake) << "screen saver uninhibit failed:" << reply.errorMessage();
    }

    void inhibitSleep() {
        if (logindInhibitor.isValid())
            return;
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) {
            qCDebug(lcKeepAwake) << "no system bus:" << bus.lastError().message();
            return;
        }
        // logind answers with an open file descriptor, so a connection that cannot carry one could
        // never hold this inhibitor.
        if (!(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
            qCDebug(lcKeepAwake) << "system bus cannot pass file descriptors";
            return;
        }
        const QDBusMessage reply =
            call(bus, QStringLiteral("org.freedesktop.login1"),
                 QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"),
                 {QStringLiteral("sleep:idle"), kAppName, kReason, QStringLiteral("block")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCDebug(lcKeepAwake) << "sleep inhibitor unavailable:" << reply.errorMessage();
            return;
        }
        // The member's copy keeps the descriptor open after the reply is destroyed. An answer of
        // another type converts to an invalid descriptor, so the next true tries again.
        logindInhibitor = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
        if (!logindInhibitor.isValid())
            qCDebug(lcKeepAwake) << "sleep inhibitor: no file descriptor in the answer";
    }

    void releaseSleep() {
        // Closing our descriptor (the last copy) ends the inhibitor.
        logindInhibitor = QDBusUnixFileDescriptor();
    }
};

ExecutionState::ExecutionState() : m_impl(std::make_unique<Impl>()) {}

// Can block for up to 2 s on UnInhibit if a cookie is still held.
ExecutionState::~ExecutionState() {
    m_impl->releaseScreenSaver();
    m_impl->releaseSleep();
}

// Repeating a value is harmless, as held requests are skipped and released ones ignored. With both
// services silent, true can wait 2 s for each call, about 4 s in all.
void ExecutionState::setKeepAwake(bool enabled) {
    if (enabled) {
        m_impl->inhibitScreenSaver();
        m_impl->inhibitSleep();
    } else {
        m_impl->releaseScreenSaver();
        m_impl->releaseSleep();
    }
}

}  // namespace platform
