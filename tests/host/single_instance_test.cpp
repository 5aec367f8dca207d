#include "single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Claim = SingleInstance::Claim;

const QString kName = QStringLiteral("chispin-test");
const char* const kChildMode = "CHISPIN_INSTANCE_CHILD";
const char* const kChildFolder = "CHISPIN_INSTANCE_CHILD_FOLDER";
const char* const kChildFiles = "CHISPIN_INSTANCE_CHILD_FILES";
const char* const kChildAddress = "CHISPIN_INSTANCE_CHILD_ADDRESS";
const char* const kChildCount = "CHISPIN_INSTANCE_CHILD_COUNT";
constexpr int kPatienceMs = 20000;

// Collects the warnings of the single-instance module while it lives.
class InstanceWarnings {
public:
    InstanceWarnings() : m_previous(qInstallMessageHandler(&collect)) { s_current = this; }
    ~InstanceWarnings() {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    InstanceWarnings(const InstanceWarnings&) = delete;
    InstanceWarnings& operator=(const InstanceWarnings&) = delete;

    QString all() const { return m_warnings.join(u'\n'); }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (s_current && type == QtWarningMsg && qstrcmp(context.category, "chispin.instance") == 0)
            s_current->m_warnings.append(text);
    }

    static inline InstanceWarnings* s_current = nullptr;
    QStringList m_warnings;
    QtMessageHandler m_previous;
};

// Another process: this test executable, running only the child below in the given mode.
class ChildCopy {
public:
    struct Options {
        QList<std::pair<QString, QString>> environment;
        // Run as this local user (uid and gid), through setpriv.
        std::optional<std::pair<uid_t, gid_t>> user;
    };

    // An empty folder: the child's own default folder.
    ChildCopy(const QString& folder, const QString& mode, const Options& options = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), mode);
        env.insert(QString::fromLatin1(kChildFolder), folder);
        for (const auto& [name, value] : options.environment)
            env.insert(name, value);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--gtest_filter=SingleInstanceChild.*"),
                              QStringLiteral("--gtest_also_run_disabled_tests")};
        QString program = QCoreApplication::applicationFilePath();
        if (options.user) {
            arguments = QStringList{QStringLiteral("--reuid=%1").arg(options.user->first),
                                    QStringLiteral("--regid=%1").arg(options.user->second),
                                    QStringLiteral("--clear-groups"), program} +
                        arguments;
            program = QStringLiteral("setpriv");
        }
        m_process.start(program, arguments);
    }
    ~ChildCopy() {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Waits until the child has said `line` on its standard output.
    bool said(const QByteArray& line) {
        QElapsedTimer waited;
        waited.start();
        while (!m_output.contains(line + '\n') && waited.elapsed() < kPatienceMs &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        m_output += m_process.readAllStandardOutput();
        return m_output.contains(line + '\n');
    }

    bool finished() { return m_process.waitForFinished(kPatienceMs); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Without waiting: whether the process has ended by now.
    bool hasEnded() { return m_process.waitForFinished(0); }
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Sets a variable of this process's environment while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value)
        : m_name(name), m_was(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment() {
        if (m_wasSet)
            qputenv(m_name, m_was);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    QByteArray m_was;
    bool m_wasSet;
};

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > kPatienceMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A start in `folder` after the running copy's: it hands over, and the running copy is shown.
bool aLaterStartHandsOverTo(ChildCopy& running, const QString& folder) {
    SingleInstance later(kName, folder);
    return later.claim() == Claim::HandedOver && running.said("shown");
}

ChildCopy::Options withFileLimit(int files) {
    return {{{QString::fromLatin1(kChildFiles), QString::number(files)}}, std::nullopt};
}

// Serves later starts until asked to quit, saying what it was asked.
void serve(SingleInstance& instance) {
    QObject::connect(&instance, &SingleInstance::showRequested, [] { say("shown"); });
    QObject::connect(&instance, &SingleInstance::quitRequested, [] {
        say("quitting");
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Uses up every file descriptor, until the file "release" appears in `folder`.
void exhaustFileDescriptors(const QString& folder) {
    std::vector<std::unique_ptr<QFile>> files;
    for (;;) {
        auto file = std::make_unique<QFile>(QStringLiteral("/dev/null"));
        if (!file->open(QIODevice::ReadOnly))
            break;
        files.push_back(std::move(file));
    }
    say("exhausted");
    while (!QFile::exists(folder + QStringLiteral("/release")))
        QTest::qWait(20);
    files.clear();
    say("released");
}

// Runs in the child processes only.
TEST(SingleInstanceChild, DISABLED_ActsLikeAnotherProcess) {
    const QString mode = qEnvironmentVariable(kChildMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "started by the single-instance tests only";
    if (const int files = qEnvironmentVariableIntValue(kChildFiles); files > 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(files);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    const QString folder = qEnvironmentVariable(kChildFolder);
    const QString address = qEnvironmentVariable(kChildAddress);
    SingleInstance instance(kName, folder.isEmpty() ? SingleInstance::defaultFolder() : folder);

    if (mode == QStringLiteral("hold")) {
        // A live copy that holds the lock and never answers.
        QLockFile lock(instance.lockFileName());
        ASSERT_TRUE(lock.tryLock(0));
        say("claimed");
        QTest::qWait(60000);
    } else if (mode == QStringLiteral("crowd")) {
        std::vector<std::unique_ptr<QLocalSocket>> crowd;
        for (int i = 0; i < qEnvironmentVariableIntValue(kChildCount); ++i) {
            crowd.push_back(std::make_unique<QLocalSocket>());
            crowd.back()->connectToServer(address);
            crowd.back()->waitForConnected(kPatienceMs);
        }
        say("crowded");
        QTest::qWait(60000);
    } else if (mode == QStringLiteral("squat")) {
        // Takes the hand-over's place first where its folder can be made by anyone.
        const QString place = QFileInfo(address).absolutePath();
        ASSERT_TRUE(QDir().mkpath(place));
        QFile::setPermissions(place, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        QLocalServer squatter;
        squatter.setSocketOptions(QLocalServer::WorldAccessOption);
        ASSERT_TRUE(squatter.listen(address));
        QObject::connect(&squatter, &QLocalServer::newConnection, [] { say("reached"); });
        say("listening");
        QTest::qWait(60000);
    } else if (mode == QStringLiteral("stranger")) {
        QLocalServer squatter;
        squatter.setSocketOptions(QLocalServer::WorldAccessOption);
        say(squatter.listen(address) ? "listening" : "cannot listen");
        QLocalSocket socket;
        socket.connectToServer(address);
        say(socket.waitForConnected(2000) ? "connected" : "cannot connect");
    } else {
        ASSERT_EQ(instance.claim(), Claim::Run);
        say("claimed");
        if (mode == QStringLiteral("crash"))
            std::_Exit(0);  // no clean-up: the lock and the socket stay behind, as after a crash
        if (mode == QStringLiteral("exhaust"))
            exhaustFileDescriptors(folder);
        serve(instance);
    }
}

TEST(SingleInstance, ALaterStartHandsOverToTheRunningCopyAndLeaves) {
    QTemporaryDir folder;
    ChildCopy running(folder.path(), QStringLiteral("serve"));
    ASSERT_TRUE(running.said("claimed"));

    EXPECT_TRUE(aLaterStartHandsOverTo(running, folder.path()));
}

TEST(SingleInstance, TakesOverFromACopyThatDied) {
    QTemporaryDir folder;
    ChildCopy crashed(folder.path(), QStringLiteral("crash"));
    ASSERT_TRUE(crashed.said("claimed"));
    ASSERT_TRUE(crashed.finished());
    ASSERT_FALSE(QDir(folder.path()).entryList({QStringLiteral("*.lock")}).isEmpty())
        << "the dead copy's lock is left behind";

    SingleInstance next(kName, folder.path());
    ASSERT_EQ(next.claim(), Claim::Run);

    // It now listens where the dead copy's socket was, and holds the lock for the start after.
    ChildCopy later(folder.path(), QStringLiteral("serve"));
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    EXPECT_TRUE(shown.wait(kPatienceMs));
}

TEST(SingleInstance, UnderstandsAMessageSplitAcrossReads) {
    QTemporaryDir folder;
    SingleInstance running(kName, folder.path());
    ASSERT_EQ(running.claim(), Claim::Run);
    QSignalSpy shown(&running, &SingleInstance::showRequested);

    QLocalSocket socket;
    socket.connectToServer(running.serverName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("noise\nsh");
    socket.flush();
    QTest::qWait(100);  // the running copy reads the first part on its own
    EXPECT_EQ(shown.count(), 0);
    socket.write("ow\n");
    socket.flush();
    EXPECT_TRUE(shown.wait(2000));
    EXPECT_EQ(shown.count(), 1);
}

// What a power cut, another program or a copied home can leave where the lock goes: no copy
// holds any of them, so the next start takes it over and runs.
TEST(SingleInstance, TakesOverADamagedLockThatNoCopyHolds) {
    QTemporaryDir base;
    const QString elsewhere = base.filePath(QStringLiteral("elsewhere.txt"));
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file\n");
    }
    const QByteArray thisHost = QSysInfo::machineHostName().toUtf8();
    const QByteArray livePid = QByteArray::number(QCoreApplication::applicationPid());
    enum class Kind { File, ReadOnlyFile, Folder, Link };
    const struct {
        const char* what;
        Kind kind;
        QByteArray content;
    } cases[] = {
        {"empty", Kind::File, {}},
        {"garbage", Kind::File, QByteArrayLiteral("\x01\xff garbage without lines")},
        {"another machine's, of a pid alive here", Kind::File,
         livePid + "\nchispin\notra-maquina\n"},
        {"read-only and unreadable", Kind::ReadOnlyFile, QByteArrayLiteral("x\n")},
        {"read-only, of a process gone", Kind::ReadOnlyFile, "999999999\nchispin\n" + thisHost + '\n'},
        {"a folder with a file in it", Kind::Folder, QByteArrayLiteral("kept")},
        {"a link to another file", Kind::Link, {}},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.what);
        const QString folder = base.filePath(QString::fromLatin1(damage.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = SingleInstance(kName, folder).lockFileName();
        switch (damage.kind) {
        case Kind::File:
        case Kind::ReadOnlyFile: {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(damage.content);
            file.flush();
            // Written long ago, as before a power cut.
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime);
            file.close();
            if (damage.kind == Kind::ReadOnlyFile)
                file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            break;
        }
        case Kind::Folder: {
            ASSERT_TRUE(QDir().mkdir(lock));
            QFile inside(lock + QStringLiteral("/inside"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
            inside.write(damage.content);
            break;
        }
        case Kind::Link:
            ASSERT_TRUE(QFile::link(elsewhere, lock));
            break;
        }

        InstanceWarnings warnings;
        SingleInstance next(kName, folder);
        ASSERT_EQ(next.claim(), Claim::Run);
        EXPECT_TRUE(warnings.all().isEmpty()) << warnings.all().toStdString();

        // It holds the lock and listens: the start after hands over to it.
        QSignalSpy shown(&next, &SingleInstance::showRequested);
        ChildCopy later(folder, QStringLiteral("serve"));
        EXPECT_TRUE(shown.wait(kPatienceMs));

        if (damage.kind == Kind::Folder) {
            const QStringList aside =
                QDir(folder).entryList({QFileInfo(lock).fileName() + QStringLiteral(".damaged-*")});
            ASSERT_EQ(aside.size(), 1);
            QFile inside(folder + u'/' + aside.first() + QStringLiteral("/inside"));
            ASSERT_TRUE(inside.open(QIODevice::ReadOnly)) << "what the folder held is kept";
            EXPECT_EQ(inside.readAll(), damage.content);
        }
    }
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("someone else's file\n"))
        << "the file a link pointed to is left alone";
}

// A copy that holds the lock but cannot be reached (stopped, or without its listener) still runs:
// a second copy on the same data would lose the first one's writes.
TEST(SingleInstance, ALiveCopyThatDoesNotAnswerKeepsItsLock) {
    QTemporaryDir folder;
    ChildCopy holder(folder.path(), QStringLiteral("hold"));
    ASSERT_TRUE(holder.said("claimed"));

    InstanceWarnings warnings;
    SingleInstance later(kName, folder.path());
    EXPECT_EQ(later.claim(), Claim::RunningCopyDoesNotAnswer);
    EXPECT_TRUE(warnings.all().contains(QStringLiteral("does not answer")))
        << warnings.all().toStdString();
    EXPECT_TRUE(holder.running());
    EXPECT_TRUE(QFileInfo::exists(later.lockFileName()));
}

TEST(SingleInstance, StartsAnywayAndSaysWhyWhenTheLockCannotBeMade) {
    QTemporaryDir base;
    QFile plain(base.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QStringList folders{plain.fileName()};  // a regular file stands where the folder should be

    // A read-only folder stops the lock only where permissions stop writes, which is not the case
    // for root.
    const QString readOnly = base.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    if (QFile probe(readOnly + QStringLiteral("/probe")); !probe.open(QIODevice::WriteOnly))
        folders.append(readOnly);

    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        InstanceWarnings warnings;
        SingleInstance first(kName, folder);
        EXPECT_EQ(first.claim(), Claim::Run);
        EXPECT_TRUE(warnings.all().contains(QStringLiteral("cannot take the lock")))
            << warnings.all().toStdString();
        SingleInstance second(kName, folder);
        EXPECT_EQ(second.claim(), Claim::Run) << "every start runs, not only the first";
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The hand-over's place cannot be made (a file stands where its folder goes): the copy runs on
// with its lock, so that no second copy runs beside it.
TEST(SingleInstance, ACopyThatCannotListenKeepsItsClaim) {
    QTemporaryDir folder;
    SingleInstance probe(kName, folder.path());
    QFile blocker(QFileInfo(probe.serverName()).absolutePath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ChildCopy running(folder.path(), QStringLiteral("serve"));
    ASSERT_TRUE(running.said("claimed"));
    SingleInstance later(kName, folder.path());
    EXPECT_EQ(later.claim(), Claim::RunningCopyDoesNotAnswer);
    EXPECT_TRUE(running.running());
}

// A data folder whose path is too long for a socket's address: the socket goes to the runtime
// folder, in a folder of its own, and later starts still find it.
TEST(SingleInstance, ALongDataPathHandsOverThroughTheRuntimeFolder) {
    QTemporaryDir base;
    const QString folder = base.filePath(QString(120, u'd'));
    const QString runtime = base.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime);
    ChildCopy running(folder, QStringLiteral("serve"));
    ASSERT_TRUE(running.said("claimed"));

    SingleInstance later(kName, folder);
    EXPECT_TRUE(later.serverName().startsWith(runtime + u'/')) << later.serverName().toStdString();
    EXPECT_EQ(later.claim(), Claim::HandedOver);
    EXPECT_TRUE(running.said("shown"));
    const QFileInfo place(QFileInfo(later.serverName()).absolutePath());
    EXPECT_EQ(place.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

// A second login session, `su` or a sandbox give another runtime folder over the same home:
// still one copy, since both would write the same settings and database.
TEST(SingleInstance, OneCopyPerDataFolderWhateverTheRuntimeFolder) {
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    const ScopedEnvironment dataHome("XDG_DATA_HOME", data);
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", base.filePath(QStringLiteral("run-b")));
    ChildCopy running(QString(), QStringLiteral("serve"),
                      {{{QStringLiteral("XDG_RUNTIME_DIR"), base.filePath(QStringLiteral("run-a"))}},
                       std::nullopt});
    ASSERT_TRUE(running.said("claimed"));

    SingleInstance later(kName);
    EXPECT_TRUE(SingleInstance::defaultFolder().startsWith(data));
    EXPECT_EQ(later.claim(), Claim::HandedOver);
    EXPECT_TRUE(running.said("shown"));
}

// Connections that say nothing, and a line that never ends, are cut off; the copy still answers.
TEST(SingleInstance, CutsOffConnectionsThatSayNothingOrNeverEndTheirLine) {
    QTemporaryDir folder;
    ChildCopy running(folder.path(), QStringLiteral("serve"));
    ASSERT_TRUE(running.said("claimed"));
    const QString address = SingleInstance(kName, folder.path()).serverName();

    QLocalSocket silent;
    silent.connectToServer(address);
    ASSERT_TRUE(silent.waitForConnected(kPatienceMs));
    EXPECT_TRUE(silent.waitForDisconnected(kPatienceMs)) << "a silent connection is closed";

    QLocalSocket endless;
    endless.connectToServer(address);
    ASSERT_TRUE(endless.waitForConnected(kPatienceMs));
    const QByteArray spaces(64 * 1024, ' ');
    bool cut = false;
    // Far more than any message, but a bounded amount: the copy closes long before.
    for (int i = 0; i < 256 && !cut; ++i) {
        endless.write(spaces);
        endless.waitForBytesWritten(100);
        cut = endless.state() != QLocalSocket::ConnectedState || endless.waitForDisconnected(0);
    }
    EXPECT_TRUE(cut || endless.waitForDisconnected(kPatienceMs)) << "a line without an end is cut";

    EXPECT_TRUE(aLaterStartHandsOverTo(running, folder.path()));
}

// With the usual limit of 1,024 open files, 1,200 idle connections from other processes
// neither close the listener nor keep a later start from reaching the copy.
TEST(SingleInstance, ManyIdleConnectionsDoNotShutTheCopyOut) {
    QTemporaryDir folder;
    ChildCopy running(folder.path(), QStringLiteral("serve"),
                      withFileLimit(1024));
    ASSERT_TRUE(running.said("claimed"));
    const QString address = SingleInstance(kName, folder.path()).serverName();

    const ChildCopy::Options crowdOptions{{{QString::fromLatin1(kChildAddress), address},
                                           {QString::fromLatin1(kChildCount), QStringLiteral("400")}},
                                          std::nullopt};
    ChildCopy crowds[] = {{folder.path(), QStringLiteral("crowd"), crowdOptions},
                          {folder.path(), QStringLiteral("crowd"), crowdOptions},
                          {folder.path(), QStringLiteral("crowd"), crowdOptions}};
    for (ChildCopy& crowd : crowds)
        ASSERT_TRUE(crowd.said("crowded"));

    EXPECT_TRUE(QFileInfo::exists(address)) << "the socket is still there";
    EXPECT_TRUE(aLaterStartHandsOverTo(running, folder.path()));
}

// Out of file descriptors, Qt closes the listener and deletes its socket: the copy listens again
// once it can.
TEST(SingleInstance, ListensAgainAfterTheSystemClosedTheListener) {
    QTemporaryDir folder;
    ChildCopy running(folder.path(), QStringLiteral("exhaust"),
                      withFileLimit(256));
    ASSERT_TRUE(running.said("exhausted"));
    const QString address = SingleInstance(kName, folder.path()).serverName();

    // Its accept fails, and Qt closes the listener: the connection waiting in it is reset.
    QLocalSocket refused;
    refused.connectToServer(address);
    if (refused.waitForConnected(kPatienceMs)) {
        ASSERT_TRUE(refused.waitForDisconnected(kPatienceMs));
    }

    QFile release(folder.filePath(QStringLiteral("release")));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    ASSERT_TRUE(running.said("released"));
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(address); }));
    EXPECT_TRUE(aLaterStartHandsOverTo(running, folder.path()));
}

// A local account other than this process's, made for the test; none where that is impossible.
std::optional<std::pair<uid_t, gid_t>> anotherUser() {
    if (geteuid() != 0)
        return std::nullopt;
    const char* const name = "chispin-stranger";
    if (!getpwnam(name))
        QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                           QString::fromLatin1(name)});
    const passwd* user = getpwnam(name);
    return user ? std::optional(std::pair(user->pw_uid, user->pw_gid)) : std::nullopt;
}

ChildCopy::Options asUser(const std::pair<uid_t, gid_t>& user, const QString& address) {
    return {{{QString::fromLatin1(kChildAddress), address}}, user};
}

// Another local user knows where the hand-over is, but can neither make it before the copy runs
// nor reach the copy once it does; where the data folder is open to all (a shared folder), a
// place that user made first is refused, and the copy keeps its lock.
TEST(SingleInstance, AnotherUserCanNeitherTakeTheHandOverFirstNorReachTheCopy) {
    const auto stranger = anotherUser();
    if (!stranger) {
        ASSERT_NE(geteuid(), 0u) << "as root a second user can be made";
        GTEST_SKIP() << "a second local user can be made only as root";
    }
    QTemporaryDir base;
    const auto everyoneMay = [](const QString& path, QFile::Permissions more) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadOther | QFile::ExeOther | more);
    };
    everyoneMay(base.path(), {});
    {
        const QString folder = base.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString address = SingleInstance(kName, folder).serverName();
        ChildCopy before(folder, QStringLiteral("stranger"), asUser(*stranger, address));
        EXPECT_TRUE(before.said("cannot listen"));

        ChildCopy running(folder, QStringLiteral("serve"));
        ASSERT_TRUE(running.said("claimed"));
        ChildCopy after(folder, QStringLiteral("stranger"), asUser(*stranger, address));
        EXPECT_TRUE(after.said("cannot listen"));
        EXPECT_TRUE(after.said("cannot connect"));
        EXPECT_TRUE(aLaterStartHandsOverTo(running, folder));
    }
    {
        const QString folder = base.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(folder));
        everyoneMay(folder, QFile::WriteOther);
        const QString address = SingleInstance(kName, folder).serverName();
        ChildCopy squatter(folder, QStringLiteral("squat"), asUser(*stranger, address));
        ASSERT_TRUE(squatter.said("listening"));

        ChildCopy running(folder, QStringLiteral("serve"));
        ASSERT_TRUE(running.said("claimed"));
        SingleInstance later(kName, folder);
        EXPECT_EQ(later.claim(), Claim::RunningCopyDoesNotAnswer);
        EXPECT_FALSE(squatter.output().contains("reached")) << squatter.output().toStdString();
    }
    {
        // That user's own copy: root passes the folder's mode, but is not answered.
        const QString folder = base.filePath(QStringLiteral("stranger's home"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(chown(QFile::encodeName(folder).constData(), stranger->first, stranger->second), 0);
        ChildCopy running(folder, QStringLiteral("serve"), asUser(*stranger, {}));
        ASSERT_TRUE(running.said("claimed"));
        QLocalSocket socket;
        socket.connectToServer(SingleInstance(kName, folder).serverName());
        ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
        socket.write("quit\n");
        EXPECT_TRUE(socket.waitForDisconnected(kPatienceMs));
        EXPECT_TRUE(socket.readAll().isEmpty()) << "no answer";
        EXPECT_TRUE(running.running());
    }
}

TEST(SingleInstance, QuitEndsTheRunningCopyAndWaitsForItsEnd) {
    QTemporaryDir folder;
    {
        SingleInstance asker(kName, folder.path());
        EXPECT_EQ(asker.quitRunningCopy(0), SingleInstance::Quit::NoneRunning) << "none runs yet";
    }
    ChildCopy running(folder.path(), QStringLiteral("serve"));
    ASSERT_TRUE(running.said("claimed"));
    SingleInstance asker(kName, folder.path());
    EXPECT_EQ(asker.quitRunningCopy(kPatienceMs), SingleInstance::Quit::Ended);
    EXPECT_TRUE(running.said("quitting"));
    EXPECT_TRUE(running.hasEnded()) << "its process has ended by then";
    EXPECT_EQ(asker.quitRunningCopy(0), SingleInstance::Quit::NoneRunning);

    ChildCopy holder(folder.path(), QStringLiteral("hold"));
    ASSERT_TRUE(holder.said("claimed"));
    EXPECT_EQ(asker.quitRunningCopy(500), SingleInstance::Quit::StillRunning)
        << "a copy that does not answer does not end";
}

}  // namespace
