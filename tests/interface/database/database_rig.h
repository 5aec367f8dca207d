#pragma once

#include "companion/db_result.h"
#include "companion/local_database.h"
#include "companion/note_record.h"
#include "companion/sqlite_connection.h"
#include "companion/xp_kind_totals.h"
#include "wait_until.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Calls `operation(context, callback)` and runs the event loop until it answers. A missing answer
// comes back as an error, so a hung query fails the test instead of blocking it.
template <typename T, typename Operation>
DbResult<T> answerOf(Operation operation) {
    std::optional<DbResult<T>> answer;
    QEventLoop loop;
    operation(&loop, [&](const DbResult<T>& result) {
        answer = result;
        loop.quit();
    });
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    return answer ? *answer : DbResult<T>::failure(QStringLiteral("no answer within 10 s"));
}

// Waits until `database` has answered every operation asked of it before, and the answers have
// run: its jobs run in order, so the answer to one that does nothing comes after theirs. Not for a
// database in trouble, where any answer may start a retry.
inline bool databaseAnsweredAll(LocalDatabase& database) {
    QObject context;
    bool answered = false;
    database.openDatabase(&context, [&answered](const DbResult<Nothing>&) { answered = true; });
    return waitUntil([&answered] { return answered; });
}

// What a second connection to the file finds, as any other program would open it.
inline QList<SqlRow> inspectFile(const QString& path, const QString& sql) {
    SqliteConnection connection;
    EXPECT_FALSE(connection.open(path).isError());
    const auto rows = connection.select(sql);
    EXPECT_FALSE(rows.isError()) << rows.error().toStdString();
    return rows.isError() ? QList<SqlRow>() : rows.value();
}

// A database as another program would make it, with `statements` run in order.
inline void makeDatabase(const QString& path, const QStringList& statements) {
    SqliteConnection connection;
    ASSERT_FALSE(connection.open(path).isError());
    for (const QString& statement : statements) {
        const auto done = connection.execute(statement);
        ASSERT_FALSE(done.isError()) << done.error().toStdString();
    }
}

// A browser's history database in `folder`, reached through a symlink at `link`.
inline void linkToAnotherProgramsDatabase(const QString& folder, const QString& link) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString places = folder + QStringLiteral("/places.sqlite");
    makeDatabase(places,
                 {QStringLiteral("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)"),
                  QStringLiteral("INSERT INTO moz_places (url) VALUES ('https://example.org/')")});
    ASSERT_TRUE(QFile::link(places, link));
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline std::ostream& operator<<(std::ostream& out, const std::optional<qint64>& value) {
    return value ? out << *value : out << "null";
}

inline void PrintTo(const NoteRecord& note, std::ostream* out) {
    *out << "{" << note.id << ", " << note.day.toStdString() << ", \"" << note.text.toStdString()
         << "\", " << note.tag.toStdString() << ", done " << note.done << ", remind "
         << note.remindAt << "}";
}

inline void PrintTo(const XpKindTotals& totals, std::ostream* out) {
    *out << "{" << totals.kind.toStdString() << ", n " << totals.n << ", xp " << totals.xp
         << ", minutes " << totals.minutes << "}";
}
