// The zone change on Linux as the system makes it: a new /etc/localtime link renamed over the old
// one. The probe runs in a mount namespace of its own over a copy of /etc, so that the machine's
// zone stays as it is.

#include "wait_until.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class ZoneChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            GTEST_SKIP() << "a mount namespace needs root and unshare";
        ASSERT_TRUE(m_dir.isValid());
        m_etc = m_dir.filePath(QStringLiteral("etc"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                    {QStringLiteral("-a"), QStringLiteral("/etc"), m_etc}),
                  0);
        setZone(QStringLiteral("UTC"));
    }

    void TearDown() override {
        if (m_probe.state() != QProcess::NotRunning) {
            m_probe.kill();
            m_probe.waitForFinished();
        }
    }

    // As timedatectl does: a new link beside the old one, renamed over it.
    void setZone(const QString& zone) {
        const QByteArray fresh = QFile::encodeName(m_etc + QStringLiteral("/.localtime.new"));
        const QByteArray target = QFile::encodeName(QStringLiteral("/usr/share/zoneinfo/") + zone);
        ASSERT_EQ(symlink(target.constData(), fresh.constData()), 0);
        ASSERT_EQ(
            rename(fresh.constData(), QFile::encodeName(m_etc + QStringLiteral("/localtime"))), 0);
    }

    void startProbe() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TZ"));
        m_probe.setProcessEnvironment(environment);
        m_probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_probe.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("--propagation"),
                       QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$0\" /etc && exec \"$1\""), m_etc,
                       QStringLiteral(CHISPIN_ZONE_WATCH_PROBE)});
    }

    // Reads the probe's lines until `line` came; false when the probe ended or time ran out
    // first. A change may be told more than once: the directory changes twice for one new link.
    bool cameLine(const QString& line) {
        while (waitUntil([&] {
                   return m_probe.canReadLine() || m_probe.state() == QProcess::NotRunning;
               }) &&
               m_probe.canReadLine()) {
            const QString next = QString::fromUtf8(m_probe.readLine()).trimmed();
            m_seen.append(next);
            if (next == line)
                return true;
        }
        return false;
    }

    QTemporaryDir m_dir;
    QString m_etc;
    QProcess m_probe;
    QStringList m_seen;
};

// Each new zone is told and the local times follow it, the second change as the first.
TEST_F(ZoneChangeTest, ANewLocaltimeLinkIsToldAndLocalTimesFollowIt) {
    startProbe();
    ASSERT_TRUE(cameLine(QStringLiteral("ready 00:00"))) << m_seen.join(u',').toStdString();
    setZone(QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(cameLine(QStringLiteral("changed 09:00"))) << m_seen.join(u',').toStdString();
    setZone(QStringLiteral("America/Bogota"));
    EXPECT_TRUE(cameLine(QStringLiteral("changed 19:00"))) << m_seen.join(u',').toStdString();
}

}  // namespace
