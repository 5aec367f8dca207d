/*
 * Gathers sleep, session lock, clock and time zone changes from D-Bus, a kernel timer and a
 * watched folder, and passes them to the caller's handlers. One QObject receives them all through
 * the event loop of its thread, so nothing is reported until that loop runs. Each source is set up
 * by itself: where one is lacking, the others still work. Two lock sources are merged into a
 * single state, and only its changes are reported.
 */
#include "system_signals.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QObject>
#include <QSocketNotifier>
#include <QVariantMap>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

namespace {

// Info is the lowest level shown by default: the debug lines about a missing bus or session stay
// hidden until this category is switched on, while the clock warning shows.
Q_LOGGING_CATEGORY(lcSystemSignals, "chispin.systemsignals", QtInfoMsg)

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLoginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLocalTime = QStringLiteral("/etc/localtime");

// What /etc/localtime stands for: the zone file it links to, and that file's state.
QString localTimeIdentity() {
    const QFileInfo info(kLocalTime);
    return info.canonicalFilePath() + u'|' + QString::number(info.size()) + u'|' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

// The C library reads the zone file once per value of TZ: with TZ unset a changed /etc/localtime
// is only read again after TZ has held something else. Qt's own setters, since they take the lock
// under which Qt reads the zone.
void rereadLocalZone() {
    qputenv("TZ", ":/etc/localtime");
    tzset();
    qunsetenv("TZ");
    tzset();
}

}  // namespace

// A QObject with named slots, since the D-Bus signals below are connected by the slots' text
// signatures. Reply watchers and notifiers are its children and go with it.
class SystemSignalsReceiver final : public QObject {
    Q_OBJECT
public:
    explicit SystemSignalsReceiver(SystemSignals::Handlers handlers)
        : m_handlers(std::move(handlers)) {
        watchLogin();
        watchScreenSaver();
        watchClock();
        watchZone();
    }

    ~SystemSignalsReceiver() override {
        if (m_clockFd >= 0)
            close(m_clockFd);
    }

public Q_SLOTS:
    // The login manager sends one signal for both moments: true before the sleep, false after the
    // wake.
    void prepareForSleep(bool start) {
        const auto& handler = start ? m_handlers.suspending : m_handlers.resumed;
        if (handler)
            handler();
    }

    void screenSaverActiveChanged(bool active) {
        m_saverActive = active;
        reportLock();
    }

    // The signal covers every property of the session, so most calls may carry no lock hint; those
    // leave the known state as it is.
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList&) {
        if (interface != kLoginSession)
            return;
        const auto hint = changed.constFind(QStringLiteral("LockedHint"));
        if (hint == changed.constEnd())
            return;
        m_sessionLocked = hint->toBool();
        reportLock();
    }

private:
    void watchLogin() {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) {
            qCDebug(lcSystemSignals) << "no system bus: wakes and locks are not announced";
            return;
        }
        // The slot is looked up by name at run time: after a rename this still compiles, but no
        // signal arrives.
        bus.connect(kLogin, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(bool)));
        // The session of this process, by its id where the session manager named it.
        const QByteArray sessionId = qgetenv("XDG_SESSION_ID");
        QDBusMessage ask = QDBusMessage::createMethodCall(
            kLogin, kLoginPath, kLoginManager,
            sessionId.isEmpty() ? QStringLiteral("GetSessionByPID") : QStringLiteral("GetSession"));
        if (sessionId.isEmpty())
            ask.setArguments({static_cast<uint>(getpid())});
        else
            ask.setArguments({QString::fromUtf8(sessionId)});
        // Asked without blocking, so a slow login manager does not hold up construction. If this
        // object goes first, the watcher goes too and the reply finds no one.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    const QDBusPendingReply<QDBusObjectPath> reply = *call;
                    if (reply.isError()) {
                        qCDebug(lcSystemSignals) << "no login session:" << reply.error().message();
                        return;
                    }
                    watchSession(reply.value().path());
                });
    }

    void watchSession(const QString& path) {
        QDBusConnection bus = QDBusConnection::systemBus();
        // Subscribed before the present value is asked for: a lock that falls between the two
        // steps would otherwise be missed.
        bus.connect(kLogin, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        QDBusMessage get =
            QDBusMessage::createMethodCall(kLogin, path, kProperties, QStringLiteral("Get"));
        get.setArguments({kLoginSession, QStringLiteral("LockedHint")});
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *call;
                    if (reply.isError())
                        return;
                    // A session already locked at the start is reported here as a change; an
                    // unlocked one equals the initial state and reports nothing.
                    m_sessionLocked = reply.value().variant().toBool();
                    reportLock();
                });
    }

    // Any screen saver that speaks the freedesktop interface, whatever its object path.
    void watchScreenSaver() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        bus.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                    QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    }

    // A wall-clock timer that expires never, but that the kernel cancels whenever the clock is
    // set: its descriptor turns readable then.
    void watchClock() {
        m_clockFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_clockFd < 0 || !armClockTimer()) {
            qCWarning(lcSystemSignals) << "clock changes are not announced:" << strerror(errno);
            return;
        }
        auto* notifier = new QSocketNotifier(m_clockFd, QSocketNotifier::Read, this);
        // The read takes the full 8 bytes a timer descriptor demands; a smaller buffer would fail.
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // ECANCELED: the clock was set.
            const ssize_t got = read(m_clockFd, &expirations, sizeof(expirations));
            if (got < 0 && errno != ECANCELED && errno != EAGAIN)
                return;
            // Armed again before the handler runs, so that a clock set during the handler is
            // noticed as well.
            armClockTimer();
            if (m_handlers.clockChanged)
                m_handlers.clockChanged();
        });
    }

    // Used for the first arming and after each clock change. The kernel cancels only timers on the
    // real-time clock that are set to an absolute time, hence both flags.
    bool armClockTimer() {
        itimerspec never{};
        // 2200-01-01: never reached.
        never.it_value.tv_sec = static_cast<time_t>(7'258'118'400);
        return timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never,
                               nullptr) == 0;
    }

    // A TZ of its own fixes the process's zone; without one the zone is /etc/localtime, which
    // the system replaces (a new link) when the user picks another zone.
    void watchZone() {
        if (qEnvironmentVariableIsSet("TZ"))
            return;
        m_zone = localTimeIdentity();
        // The folder is watched, not the link, because the link itself gets replaced. Other
        // changes in the folder also land here, and the comparison drops them.
        auto* watcher = new QFileSystemWatcher({QStringLiteral("/etc")}, this);
        connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            const QString zone = localTimeIdentity();
            if (zone == m_zone)
                return;
            m_zone = zone;
            // Comes before the handler, which can then already work out local times in the new
            // zone.
            rereadLocalZone();
            if (m_handlers.clockChanged)
                m_handlers.clockChanged();
        });
    }

    // Locked while either source says so. Example: the saver starts (true is reported), the
    // session locks (nothing), the saver stops (nothing, the session is still locked), the session
    // unlocks (false is reported).
    void reportLock() {
        const bool locked = m_sessionLocked || m_saverActive;
        if (locked == m_locked)
            return;
        m_locked = locked;
        if (m_handlers.lockChanged)
            m_handlers.lockChanged(locked);
    }

    SystemSignals::Handlers m_handlers;
    // Owned here and closed by the destructor; -1 while there is no timer.
    int m_clockFd = -1;
    QString m_zone;
    bool m_sessionLocked = false;
    bool m_saverActive = false;
    // The state last reported, which starts as unlocked.
    bool m_locked = false;
};

struct SystemSignals::Impl {
    explicit Impl(Handlers handlers) : receiver(std::move(handlers)) {}
    SystemSignalsReceiver receiver;
};

SystemSignals::SystemSignals(Handlers handlers)
    : m_impl(std::make_unique<Impl>(std::move(handlers))) {}

SystemSignals::~SystemSignals() = default;

}  // namespace platform

#include "system_signals_linux.moc"
