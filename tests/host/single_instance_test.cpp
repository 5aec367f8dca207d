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
    ChildCopy(const QString& folder, const QString& mode) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), mode);
        env.insert(QString::fromLatin1(kChildFolder), folder);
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

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Runs in the child copy only.
TEST(SingleInstanceChild, DISABLED_ClaimsLikeAStartOfTheProgram) {
    const QString mode = qEnvironmentVariable(kChildMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "started by the single-instance tests only";
    SingleInstance instance(kName, qEnvironmentVariable(kChildFolder));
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

TEST(SingleInstance, LockFolderIsTheRuntimeFolderUnlessThatIsTheHomeFolder) {
    struct Case {
        const char* runtime;
        const char* home;
        const char* expected;
    };
    const QString temp = QStringLiteral("/temp");
    const Case cases[] = {
        {"/run/user/1000", "/home/ana", "/run/user/1000"},
        {"", "/home/ana", "/temp"},
        {"C:/Users/ana", "C:/Users/ana", "/temp"},  // what Windows gives as runtime folder
        {"C:/Users/ana/", "C:/Users/ana", "/temp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SingleInstance::pickFolder(QString::fromUtf8(c.runtime),
                                             QString::fromUtf8(c.home), temp),
                  QString::fromUtf8(c.expected))
            << c.runtime;
    }
}

}  // namespace
