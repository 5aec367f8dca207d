#include "clock.h"
#include "companion/local_database.h"
#include "companion/sqlite_connection.h"
#include "database_rig.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Set in the child copy of this test: the file it writes to.
constexpr char kChildFile[] = "CHISPIN_DATABASE_TEST_CHILD_FILE";

// The child: writes one XP event after the other and prints "written <n>" as soon as the n-th has
// answered, until it is killed (or gives up after a while, which fails the parent).
void writeUntilKilled(const QString& file) {
    LocalDatabase db(file, SystemClock::shared());
    QEventLoop loop;
    std::function<void(int)> write = [&](int n) {
        db.addXpEvent(QStringLiteral("water"), 1, std::nullopt, &loop,
                      [&, n](const DbResult<Nothing>& result) {
                          if (result.isError()) {
                              std::printf("error %s\n", qPrintable(result.error()));
                              std::fflush(stdout);
                              loop.quit();
                              return;
                          }
                          std::printf("written %d\n", n);
                          std::fflush(stdout);
                          write(n + 1);
                      });
    };
    write(1);
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The child copy of the test binary is killed right after a write has answered: every row it
// reported written is in the file when it is opened again, and the file is sound.
TEST(DatabaseDurability, RowsReportedWrittenSurviveTheProcessBeingKilled) {
    if (qEnvironmentVariableIsSet(kChildFile))
        return writeUntilKilled(qEnvironmentVariable(kChildFile));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("asistente.db"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFile), file);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DatabaseDurability.*")});
    ASSERT_TRUE(child.waitForStarted());

    QByteArray output;
    while (!output.contains("written ") && child.waitForReadyRead(10'000))
        output += child.readAllStandardOutput();
    child.kill();  // SIGKILL: nothing in the child gets to run any more
    child.waitForFinished();
    output += child.readAllStandardOutput();
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();

    int reported = 0;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("written "))
            reported = line.mid(8).toInt();
    }
    ASSERT_GE(reported, 1) << output.toStdString();

    LocalDatabase db(file, SystemClock::shared());
    const auto total =
        answerOf<qint64>([&](QObject* context, auto answer) { db.totalXp(context, answer); });
    ASSERT_FALSE(total.isError()) << total.error().toStdString();
    EXPECT_GE(total.value(), reported);

    SqliteConnection check;
    ASSERT_FALSE(check.open(file).isError());
    const auto integrity = check.select(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_FALSE(integrity.isError());
    EXPECT_EQ(integrity.value().value(0).value(QStringLiteral("integrity_check")),
              QStringLiteral("ok"));
}

}  // namespace
