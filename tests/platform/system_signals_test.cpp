// SystemSignals on Linux against a fake logind and a fake screen saver, on the private bus that
// the test's main() starts and points both the session and the system bus at.

#include "system_signals.h"
#include "desktop_required.h"
#include "wait_until.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays the login manager, the session and the screen saver on the bus, and records in m_heard, as
// words, which handlers SystemSignals calls. SetUp exports the fakes; a test then calls watch(),
// sends signals and compares the record through heard(). Signals are not kept for late
// subscribers, so watch() has to come before the sending.
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Answers both session lookups with the same path whatever the argument, so the tests depend
// neither on the real session nor on which lookup is used.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Counts lookups through either slot; watch() waits for exactly 1.
    int asked = 0;

public Q_SLOTS:
    QDBusObjectPath GetSession(const QString&) { return session(); }
    QDBusObjectPath GetSessionByPID(uint) { return session(); }

private:
    QDBusObjectPath session() {
        ++asked;
        return QDBusObjectPath(kSessionPath);
    }
};

// The property reads the plain field, so a test can set the lock before anything watches. Changing
// the field announces nothing by itself; sessionLocked() sends the signal.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
public:
    bool locked = false;
    bool lockedHint() const { return locked; }
};

class SystemSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::sessionBus());
        if (!m_bus->isConnected())
            SKIP_WITHOUT_DESKTOP("no private bus: is dbus-daemon installed?");
        ASSERT_TRUE(m_bus->registerObject(QStringLiteral("/org/freedesktop/login1"), &m_manager,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(
            m_bus->registerObject(kSessionPath, &m_session, QDBusConnection::ExportAllProperties));
        // The name is claimed last, so whoever finds the service also finds both objects.
        ASSERT_TRUE(m_bus->registerService(kLogin));
    }

    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when the bus is not connected. Unregistering
        // frees the paths and the name on the shared connection for the next test's own fakes.
        if (m_bus && m_bus->isConnected()) {
            m_bus->unregisterService(kLogin);
            m_bus->unregisterObject(kSessionPath);
            m_bus->unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        }
    }

    // What the handlers heard, in order.
    std::unique_ptr<platform::SystemSignals> watch() {
        // The handlers capture the fixture, so the returned watcher must not outlive it; the tests
        // keep it in a local variable.
        platform::SystemSignals::Handlers handlers;
        handlers.suspending = [this] { m_heard.append(QStringLiteral("suspending")); };
        handlers.resumed = [this] { m_heard.append(QStringLiteral("resumed")); };
        handlers.clockChanged = [this] { m_heard.append(QStringLiteral("clock")); };
        handlers.lockChanged = [this](bool locked) {
            m_heard.append(locked ? QStringLiteral("locked") : QStringLiteral("unlocked"));
        };
        auto watching = std::make_unique<platform::SystemSignals>(std::move(handlers));
        // Subscribed once the session was asked for and its lock read.
        EXPECT_TRUE(waitUntil([this] { return m_manager.asked == 1; }));
        // The count rises when the lookup arrives, before the asker has its reply, so the rest of
        // the start-up still has to run.
        EXPECT_TRUE(postedEventsRun());
        return watching;
    }

    void send(const QString& path, const QString& interface, const QString& name,
              const QList<QVariant>& arguments) {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
        message.setArguments(arguments);
        ASSERT_TRUE(m_bus->send(message));
    }
    void prepareForSleep(bool start) {
        send(QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
             {start});
    }
    void sessionLocked(bool locked) {
        // The property changes before the signal goes out, so a reader that asks again on the
        // signal gets the same state.
        m_session.locked = locked;
        send(kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("PropertiesChanged"),
             {kSessionInterface, QVariantMap{{QStringLiteral("LockedHint"), locked}},
              QStringList()});
    }
    void screenSaverActive(bool active) {
        send(QStringLiteral("/org/freedesktop/ScreenSaver"),
             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
             {active});
    }
    bool heard(const QStringList& expected) {
        // Waiting for at least the expected number lets a surplus word fail the comparison instead
        // of running into the timeout, and the posted events give late words a chance to show. The
        // record is never cleared, so each expected list starts from the beginning of the test.
        return waitUntil([&] { return m_heard.size() >= expected.size(); }, 10'000) &&
               postedEventsRun() && m_heard == expected;
    }

    std::unique_ptr<QDBusConnection> m_bus;
    FakeLoginManager m_manager;
    FakeSession m_session;
    QStringList m_heard;
};

TEST_F(SystemSignalsTest, LogindsSleepAndWakeReachTheHandlers) {
    const auto watching = watch();
    prepareForSleep(true);
    prepareForSleep(false);
    EXPECT_TRUE(heard({QStringLiteral("suspending"), QStringLiteral("resumed")}))
        << m_heard.join(u' ').toStdString();
}

// Either the session's lock or the screen saver locks; the lock ends when both have ended.
TEST_F(SystemSignalsTest, TheSessionsLockAndTheScreenSaverTogetherTellTheLock) {
    const auto watching = watch();
    // Three signals, one word: the session locks, the screen saver adds nothing new, and the
    // session's unlock is held back because the screen saver is still active.
    sessionLocked(true);
    screenSaverActive(true);
    sessionLocked(false);
    ASSERT_TRUE(heard({QStringLiteral("locked")})) << m_heard.join(u' ').toStdString();
    screenSaverActive(false);
    EXPECT_TRUE(heard({QStringLiteral("locked"), QStringLiteral("unlocked")}))
        << m_heard.join(u' ').toStdString();
}

TEST_F(SystemSignalsTest, ASessionLockedAtTheStartIsToldAtOnce) {
    // Set before watch() and with no signal sent, so "locked" can only come from reading the
    // property at the start.
    m_session.locked = true;
    const auto watching = watch();
    EXPECT_TRUE(heard({QStringLiteral("locked")})) << m_heard.join(u' ').toStdString();
}

}  // namespace

#include "system_signals_test.moc"
