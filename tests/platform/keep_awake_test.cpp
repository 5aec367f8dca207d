// ExecutionState on Linux against fake inhibitor services. main() starts a private dbus-daemon (no
// activatable services) and points both the session and the system bus at it: a real screen saver
// or logind is never asked, and test processes running in parallel do not meet.

#include "desktop_required.h"
#include "execution_state.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Stays false when the tests are only listed, or when the daemon gives no address within five
// seconds. The fixture then skips its tests, while the test without services runs either way.
bool g_haveBus = false;  // set by main()

// The class info gives the D-Bus interface name under which the slots are exported. Calls run on
// the thread that made the object, so the tests read the lists without a lock once onWorker() has
// returned.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList requests;  // "app|reason" per Inhibit
    QList<uint> cookies;
    QList<uint> released;

public Q_SLOTS:
    uint Inhibit(const QString& app, const QString& reason) {
        requests << app + u'|' + reason;
        // The size is taken before the append: the first cookie is 40, the next 41. Distinct
        // values let a release be matched to its request.
        cookies << 40 + static_cast<uint>(cookies.size());
        return cookies.constLast();
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogin() override {
        for (int fd : readEnds)
            close(fd);
    }
    QStringList requests;  // "what|who|why|mode" per Inhibit
    QList<int> readEnds;   // our end of the pipe whose other end we handed out

public Q_SLOTS:
    // A held inhibitor is seen through a pipe: the caller gets the write end, and the read end
    // kept here reports a hang-up once no copy of the write end is open.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        requests << what + u'|' + who + u'|' + why + u'|' + mode;
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        readEnds << fds[0];
        QDBusUnixFileDescriptor handedOut(fds[1]);  // a duplicate
        // Our own write end has to go too, or the pipe would never hang up and writersClosed()
        // would stay false after a release.
        close(fds[1]);
        return handedOut;
    }
};

// True once every copy of the handed-out descriptor is closed.
bool writersClosed(int readEnd, std::chrono::milliseconds wait) {
    pollfd p{readEnd, POLLIN, 0};
    // POLLHUP is reported without being asked for. Nothing is written to the pipe, so a timeout
    // (poll returns 0) means that a writer still holds it.
    return poll(&p, 1, static_cast<int>(wait.count())) == 1 && (p.revents & POLLHUP);
}

// Runs `work` on a new std::thread (like the host's worker) while this thread serves the fakes.
void onWorker(const std::function<void()>& work) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    // The fakes answer only while this thread handles events; a plain join() would leave a worker
    // that waits for a reply stuck until its call times out. Objects local to `work` are destroyed
    // before `done` is set, so their releases are served as well.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
}

class KeepAwakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_haveBus)
            SKIP_WITHOUT_DESKTOP("no private bus: is dbus-daemon installed?");
    }

    void startFakes() {
        // A named connection of its own makes the fakes a separate client of the bus. Both
        // services can sit on it because main() gives the session and the system bus the same
        // address.
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("fake-services")));
        ASSERT_TRUE(m_bus->isConnected());
        ASSERT_TRUE(m_bus->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          &screenSaver, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_bus->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(m_bus->registerObject(QStringLiteral("/org/freedesktop/login1"), &login,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_bus->registerService(QStringLiteral("org.freedesktop.login1")));
    }

    void TearDown() override {
        // Null when the test was skipped. Otherwise the names are given up for the next test, and
        // our reference is dropped first, since the connection closes only when its last
        // QDBusConnection is gone.
        if (m_bus) {
            m_bus->unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
            m_bus->unregisterService(QStringLiteral("org.freedesktop.login1"));
            m_bus.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-services"));
        }
    }

    FakeScreenSaver screenSaver;
    FakeLogin login;

private:
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST(KeepAwakeWithoutServicesTest, DoesNothingAndReturnsQuickly) {
    const auto start = std::chrono::steady_clock::now();
    onWorker([] {
        platform::ExecutionState state;
        state.setKeepAwake(true);
        state.setKeepAwake(true);
        state.setKeepAwake(false);
        state.setKeepAwake(true);
    });
    // A missing service answers at once; only a call that hangs would use the 2 s timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

TEST_F(KeepAwakeTest, InhibitsOnceAndReleasesOnFalse) {
    startFakes();
    // Lives across several onWorker() calls, so the request and its release come from different
    // threads.
    auto state = std::make_unique<platform::ExecutionState>();
    onWorker([&] {
        state->setKeepAwake(true);
        state->setKeepAwake(true);
    });
    // One entry after two calls with true: the repeated one sent nothing.
    ASSERT_EQ(screenSaver.requests,
              QStringList{QStringLiteral("Chispín|Mantener el PC despierto")});
    ASSERT_EQ(login.requests,
              QStringList{QStringLiteral("sleep:idle|Chispín|Mantener el PC despierto|block")});
    EXPECT_TRUE(screenSaver.released.isEmpty());
    EXPECT_FALSE(writersClosed(login.readEnds.constFirst(), 100ms))
        << "the sleep inhibitor was let go";

    onWorker([&] {
        state->setKeepAwake(false);
        state->setKeepAwake(false);
    });
    // Exactly one release, with the cookie handed out (40), although false was set twice.
    EXPECT_EQ(screenSaver.released, QList<uint>{screenSaver.cookies.constFirst()});
    EXPECT_TRUE(writersClosed(login.readEnds.constFirst(), 2000ms))
        << "the sleep inhibitor is still held";

    onWorker([&] { state->setKeepAwake(true); });  // a new request after a release
    EXPECT_EQ(screenSaver.requests.size(), 2);
    EXPECT_EQ(login.requests.size(), 2);
    // Destroyed on a worker, so that this thread can answer the release of the request still held.
    onWorker([&] { state.reset(); });
}

TEST_F(KeepAwakeTest, DestroyingTheObjectReleases) {
    startFakes();
    onWorker([] {
        platform::ExecutionState state;
        state.setKeepAwake(true);
    });
    // Without this check two empty lists would compare equal below, and a request never made would
    // pass.
    ASSERT_EQ(screenSaver.cookies.size(), 1);
    EXPECT_EQ(screenSaver.released, screenSaver.cookies);
    ASSERT_EQ(login.readEnds.size(), 1);
    EXPECT_TRUE(writersClosed(login.readEnds.constFirst(), 2000ms));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    // Nothing answers on an address that leads nowhere, and no bus is autolaunched.
    QByteArray address("unix:path=/nonexistent/chispin-test-bus");
    QTemporaryDir folder;
    QProcess daemon;
    if (!::testing::GTEST_FLAG(list_tests) && folder.isValid()) {
        QFile config(folder.filePath(QStringLiteral("bus.conf")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write("<busconfig><type>session</type><listen>unix:dir=" +
                         QFile::encodeName(folder.path()) +
                         "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                         "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow "
                         "own=\"*\"/></policy></busconfig>\n");
            config.close();
            daemon.start(QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                          QStringLiteral("--config-file=") + config.fileName()});
            if (daemon.waitForReadyRead(5000)) {
                address = daemon.readLine().trimmed();
                g_haveBus = !address.isEmpty();
            }
        }
    }
    // Must come before the tests run, as the address is read when a connection to the bus is
    // opened.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

    const int result = RUN_ALL_TESTS();
    daemon.kill();
    // Waits for the daemon to end before the process object and then the folder with its socket
    // are destroyed.
    daemon.waitForFinished();
    return result;
}

#include "keep_awake_test.moc"
