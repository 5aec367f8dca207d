#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kName = QStringLiteral("chispin-test");
const char* const kChildMode = "CHISPIN_INSTANCE_CHILD";
const char* const kChildFolder = "CHISPIN_INSTANCE_CHILD_FOLDER";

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

// Another copy of the program: this test executable, running only the claim below.
class ChildCopy {
public:
    // An empty folder: the child's own default folder.
    ChildCopy(const QString& folder, const QString& mode,
              const QList<std::pair<QString, QString>>& extraEnvironment = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), mode);
        env.insert(QString::fromLatin1(kChildFolder), folder);
        for (const auto& [name, value] : extraEnvironment)
            env.insert(name, value);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=SingleInstanceChild.*"),
                         QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    ~ChildCopy() {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Waits until the child has said `line` on its standard output.
    bool said(const QByteArray& line) {
        QElapsedTimer waited;
        waited.start();
        while (!m_output.contains(line + '\n') && waited.elapsed() < 10000) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        return m_output.contains(line + '\n');
    }

    bool finished() { return m_process.waitForFinished(10000); }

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

// Runs in the child copy only.
TEST(SingleInstanceChild, DISABLED_ClaimsLikeAStartOfTheProgram) {
    const QString mode = qEnvironmentVariable(kChildMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "started by the single-instance tests only";
    const QString folder = qEnvironmentVariable(kChildFolder);
    SingleInstance instance(kName, folder.isEmpty() ? SingleInstance::defaultFolder() : folder);
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    ASSERT_TRUE(instance.claim());
    say("claimed");
    if (mode == QStringLiteral("crash"))
        std::_Exit(0);  // no clean-up: the lock and the socket stay behind, as after a crash
    if (shown.wait(10000))
        say("shown");
}

TEST(SingleInstance, ALaterStartHandsOverToTheRunningCopyAndLeaves) {
    QTemporaryDir folder;
    ChildCopy running(folder.path(), QStringLiteral("serve"));
    ASSERT_TRUE(running.said("claimed"));

    SingleInstance later(kName, folder.path());
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(running.said("shown"));
}

TEST(SingleInstance, TakesOverFromACopyThatDied) {
    QTemporaryDir folder;
    ChildCopy crashed(folder.path(), QStringLiteral("crash"));
    ASSERT_TRUE(crashed.said("claimed"));
    ASSERT_TRUE(crashed.finished());
    ASSERT_FALSE(QDir(folder.path()).entryList({QStringLiteral("*.lock")}).isEmpty())
        << "the dead copy's lock is left behind";

    SingleInstance next(kName, folder.path());
    ASSERT_TRUE(next.claim());

    // It now listens where the dead copy's socket was, and holds the lock for the start after.
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    SingleInstance later(kName, folder.path());
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(shown.wait(2000));
}

TEST(SingleInstance, UnderstandsAMessageSplitAcrossReads) {
    QTemporaryDir folder;
    SingleInstance running(kName, folder.path());
    ASSERT_TRUE(running.claim());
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

TEST(SingleInstance, StartsAnywayAndSaysWhyWhenTheLockCannotBeTaken) {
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
        EXPECT_TRUE(first.claim());
        EXPECT_TRUE(warnings.all().contains(QStringLiteral("cannot take the lock")))
            << warnings.all().toStdString();
        SingleInstance second(kName, folder);
        EXPECT_TRUE(second.claim()) << "every start runs, not only the first";
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SingleInstance, ACopyThatCannotListenGivesUpItsClaim) {
    QTemporaryDir folder;
    // Too long for a local socket's address, yet fine as a file name.
    const QString name = QString(120, u'x');
    InstanceWarnings warnings;
    SingleInstance first(name, folder.path());
    EXPECT_TRUE(first.claim());
    if (!warnings.all().contains(QStringLiteral("cannot listen")))
        GTEST_SKIP() << "local sockets take names this long here";

    SingleInstance later(name, folder.path());
    EXPECT_TRUE(later.claim()) << "nobody could take the hand-over, so the later start runs";
}

// A second login session, `su` or a sandbox give another runtime folder over the same home:
// still one copy, since both would write the same settings and database.
TEST(SingleInstance, OneCopyPerDataFolderWhateverTheRuntimeFolder) {
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    const ScopedEnvironment dataHome("XDG_DATA_HOME", data);
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", base.filePath(QStringLiteral("run-b")));
    ChildCopy running(
        QString(), QStringLiteral("serve"),
        {{QStringLiteral("XDG_RUNTIME_DIR"), base.filePath(QStringLiteral("run-a"))}});
    ASSERT_TRUE(running.said("claimed"));

    SingleInstance later(kName);
    EXPECT_TRUE(SingleInstance::defaultFolder().startsWith(data));
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(running.said("shown"));
}

}  // namespace
