/*
 * Exercises LocalDatabase on real SQLite files in a temporary folder, with a clock moved by hand
 * so that days and stored times are exact. Requests go through the asynchronous interface and are
 * turned into plain return values, while a second route reads the file with direct SQL, so what
 * was stored is checked apart from what the class reports. The tests go from schema creation,
 * migration, notes, reminders and XP to files that must stay untouched and files locked by another
 * connection. Many checks use literal row ids: the fixture's folder is new for each test, so ids
 * count from 1 in insertion order.
 */
#include "companion/local_database.h"
#include "companion/database_schema.h"
#include "companion/sqlite_connection.h"
#include "database_rig.h"
#include "log_capture.h"
#include "manual_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Notes = QList<NoteRecord>;
using OptionalMs = std::optional<qint64>;

// 9 March 2025, 12:00 local time.
const qint64 kNoon = QDateTime(QDate(2025, 3, 9), QTime(12, 0)).toMSecsSinceEpoch();
constexpr qint64 kMinute = 60'000;

// The database object is created on first use, so a test can prepare or damage the file
// beforehand. After a restart the next helper call opens the same file again, with the clock where
// it was.
class LocalDatabaseTest : public ::testing::Test {
protected:
    // The "data" folder is not made here: a test that writes the file itself has to create it
    // first, and one that does not leaves that to LocalDatabase.
    QString path() const { return m_dir.filePath(QStringLiteral("data/asistente.db")); }

    // Calling this is what constructs the database, so a test that needs the file as it was before
    // must inspect it before any helper that goes through here.
    LocalDatabase& db() {
        if (!m_db)
            m_db = std::make_unique<LocalDatabase>(path(), m_clock);
        return *m_db;
    }
    // Closes the file, as a restart of the program would.
    void restart() { m_db.reset(); }

    // Each of these waits for the answer and fails the test on an error.
    void addNote(const QString& day, const QString& text, const QString& tag = u"trabajo"_s) {
        expectDone(
            answerOf<Nothing>([&](QObject* c, auto cb) { db().addNote(day, text, tag, c, cb); }));
    }
    Notes notesOfDay(const QString& day) {
        return valueOf(answerOf<Notes>([&](QObject* c, auto cb) { db().notesOfDay(day, c, cb); }));
    }
    // The id is the note's row id. Unticking uses the same call with false, which the tests need
    // to see a note return to the open ones.
    void setDone(qint64 id, bool done) {
        expectDone(
            answerOf<Nothing>([&](QObject* c, auto cb) { db().setNoteDone(id, done, c, cb); }));
    }
    // An empty `at` clears the reminder; a value is in milliseconds since the epoch, on the same
    // scale as kNoon.
    void setReminder(qint64 id, OptionalMs at) {
        expectDone(
            answerOf<Nothing>([&](QObject* c, auto cb) { db().setReminder(id, at, c, cb); }));
    }
    void deleteNote(qint64 id) {
        expectDone(answerOf<Nothing>([&](QObject* c, auto cb) { db().deleteNote(id, c, cb); }));
    }
    Notes dueNotes(qint64 limit) {
        return valueOf(answerOf<Notes>([&](QObject* c, auto cb) { db().dueNotes(limit, c, cb); }));
    }
    OptionalMs nextReminderAt() {
        return valueOf(
            answerOf<OptionalMs>([&](QObject* c, auto cb) { db().nextReminderAt(c, cb); }));
    }
    qint64 totalXp() {
        return valueOf(answerOf<qint64>([&](QObject* c, auto cb) { db().totalXp(c, cb); }));
    }
    QList<XpKindTotals> todayXpByKind() {
        return valueOf(
            answerOf<QList<XpKindTotals>>([&](QObject* c, auto cb) { db().todayXpByKind(c, cb); }));
    }
    void addXpEvent(const QString& kind, qint64 amount, OptionalMs detail) {
        expectDone(answerOf<Nothing>(
            [&](QObject* c, auto cb) { db().addXpEvent(kind, amount, detail, c, cb); }));
    }

    // Bypasses LocalDatabase and its answers, so it also works before the object exists and shows
    // columns the records do not carry, such as created_at.
    QList<SqlRow> inspect(const QString& sql) { return inspectFile(path(), sql); }
    // With no row to read, value(0) gives an empty row and the result is 0, the same number as for
    // a file that was never marked.
    qint64 applicationId() {
        return inspect(u"PRAGMA application_id"_s).value(0).value(u"application_id"_s).toLongLong();
    }

    template <typename T>
    static T valueOf(const DbResult<T>& result) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in
        // a function that returns one.
        EXPECT_FALSE(result.isError()) << result.error().toStdString();
        // On an error the test goes on with an empty value, for instance 0 or an empty list, so
        // later mismatches in the same test may only follow from this first failure.
        return result.isError() ? T() : result.value();
    }
    static void expectDone(const DbResult<Nothing>& result) {
        EXPECT_FALSE(result.isError()) << result.error().toStdString();
    }

    // The order of these three matters: members are destroyed from last to first, so the database
    // closes while the clock it was given and the folder holding its file still exist.
    QTemporaryDir m_dir;
    ManualClock m_clock{kNoon};
    std::unique_ptr<LocalDatabase> m_db;
};

// Builds the record a check expects. The default tag is the same as in addNote, so tests that do
// not care about tags can leave it out on both sides.
NoteRecord note(qint64 id, const QString& day, const QString& text, bool done = false,
                OptionalMs remindAt = std::nullopt, const QString& tag = u"trabajo"_s) {
    return {id, day, text, tag, done, remindAt};
}

TEST_F(LocalDatabaseTest, CreatesFolderFileAndSchemaOnce) {
    // Opening is requested by itself here, so the file and its schema must appear without any note
    // or event being written.
    expectDone(answerOf<Nothing>([&](QObject* c, auto cb) { db().openDatabase(c, cb); }));
    QStringList objects;
    // The filter leaves out SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT
    // brings.
    for (const SqlRow& row :
         inspect(u"SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"_s))
        objects.append(row.value(u"name"_s).toString());
    EXPECT_EQ(objects,
              (QStringList{u"notes"_s, u"notes_day"_s, u"xp_events"_s, u"xp_events_day"_s}));
    QStringList noteColumns;
    for (const SqlRow& row : inspect(u"PRAGMA table_info(notes)"_s))
        noteColumns.append(row.value(u"name"_s).toString());
    EXPECT_EQ(noteColumns, (QStringList{u"id"_s, u"day"_s, u"text"_s, u"tag"_s, u"done"_s,
                                        u"created_at"_s, u"remind_at"_s}));
    EXPECT_EQ(applicationId(), kCompanionApplicationId) << "marked as ours";

    addNote(u"2025-03-09"_s, u"antes"_s);
    // The second open meets tables that already exist: creating them again must neither fail nor
    // empty them, hence two notes below.
    restart();
    addNote(u"2025-03-09"_s, u"después"_s);
    EXPECT_EQ(notesOfDay(u"2025-03-09"_s).size(), 2) << "a second start keeps the data";
}

TEST_F(LocalDatabaseTest, FileFromBeforeRemindersGainsTheColumnAndKeepsItsNotes) {
    // SQLite creates a missing file but not a missing folder, so the folder has to be there before
    // the direct connection opens.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        // Lives in its own block so that this connection is closed before LocalDatabase opens the
        // file and alters the table.
        SqliteConnection old;
        ASSERT_FALSE(old.open(path()).isError());
        for (
            const QString& sql :
            {u"CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, day TEXT NOT NULL, "
             "text TEXT NOT NULL, tag TEXT NOT NULL, done INTEGER NOT NULL DEFAULT 0, "
             "created_at INTEGER NOT NULL)"_s,
             u"INSERT INTO notes (day, text, tag, done, created_at) VALUES "
             "('2025-03-01', 'vieja', 'estudio', 1, 1), ('2025-03-01', 'abierta', 'personal', 0, 2)"_s})
            ASSERT_FALSE(old.execute(sql).isError());
    }
    // Has to come before the first notesOfDay: that call opens the file through LocalDatabase,
    // which marks it.
    ASSERT_EQ(applicationId(), 0) << "files were not marked then";

    // Both old rows come back with an empty reminder. Note 2 is listed before note 1 because it is
    // still open, although it was created later.
    EXPECT_EQ(notesOfDay(u"2025-03-01"_s),
              (Notes{note(2, u"2025-03-01"_s, u"abierta"_s, false, {}, u"personal"_s),
                     note(1, u"2025-03-01"_s, u"vieja"_s, true, {}, u"estudio"_s)}));
    // Writing and reading a reminder shows that the added column is usable, not just present.
    setReminder(2, kNoon);
    EXPECT_EQ(nextReminderAt(), kNoon);

    restart();
    EXPECT_EQ(notesOfDay(u"2025-03-01"_s).size(), 2) << "the migrated file opens again";
    // Exactly one remind_at after two opens: the second one must see that the column is there,
    // since SQLite refuses to add a column twice.
    EXPECT_EQ(
        inspect(u"SELECT name FROM pragma_table_info('notes') WHERE name = 'remind_at'"_s).size(),
        1);
    EXPECT_EQ(applicationId(), kCompanionApplicationId) << "taken as ours and marked";
}

TEST_F(LocalDatabaseTest, NotesOfADayOpenFirstThenDoneEachOldestFirst) {
    const QString day = u"2025-03-09"_s;
    for (const QString& text : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        addNote(day, text, u"estudio"_s);
        // Gives the four notes different creation times, from 12:00 to 12:03, so that oldest first
        // has one definite meaning.
        m_clock.advance(kMinute);
    }
    addNote(u"2025-03-08"_s, u"ayer"_s);
    // Ticked in the order 3, 1 on purpose: the list below has 1 before 3, so done notes are sorted
    // by age and not by when they were ticked.
    setDone(3, true);
    setDone(1, true);

    EXPECT_EQ(notesOfDay(day), (Notes{note(2, day, u"b"_s, false, {}, u"estudio"_s),
                                      note(4, day, u"d"_s, false, {}, u"estudio"_s),
                                      note(1, day, u"a"_s, true, {}, u"estudio"_s),
                                      note(3, day, u"c"_s, true, {}, u"estudio"_s)}));
    EXPECT_EQ(inspect(u"SELECT created_at FROM notes WHERE id = 2"_s)[0].value(u"created_at"_s),
              kNoon + kMinute)
        << "created at the clock's time of the call";

    // Unticked, note 1 goes back to the front of the open notes as the oldest, rather than to the
    // end as the one changed last.
    setDone(1, false);
    deleteNote(4);
    EXPECT_EQ(notesOfDay(day), (Notes{note(1, day, u"a"_s, false, {}, u"estudio"_s),
                                      note(2, day, u"b"_s, false, {}, u"estudio"_s),
                                      note(3, day, u"c"_s, true, {}, u"estudio"_s)}));
    // A day without notes answers with an empty list; an error would fail inside valueOf.
    EXPECT_EQ(notesOfDay(u"2025-03-10"_s), Notes());
}

TEST_F(LocalDatabaseTest, DueNotesAndNextReminderSkipDoneNotes) {
    const QString day = u"2025-03-09"_s;
    for (const QString& text : {u"sin"_s, u"tarde"_s, u"pronto"_s, u"hecha"_s, u"justo"_s})
        addNote(day, text);
    EXPECT_EQ(nextReminderAt(), std::nullopt) << "no reminder set";

    // Relative to noon, notes 2 to 5 are due at 12:30, 11:50, 11:40 and 12:00; note 1 gets no
    // reminder. Note 4 has the earliest, so it would come first everywhere if done notes were not
    // skipped.
    setReminder(2, kNoon + 30 * kMinute);
    setReminder(3, kNoon - 10 * kMinute);
    setReminder(4, kNoon - 20 * kMinute);
    setReminder(5, kNoon);
    setDone(4, true);

    EXPECT_EQ(dueNotes(kNoon), (Notes{note(3, day, u"pronto"_s, false, kNoon - 10 * kMinute),
                                      note(5, day, u"justo"_s, false, kNoon)}))
        << "at or before the limit, earliest first, never a done note";
    // With the limit at 11:59 the note due at 12:00 drops out and only the one of 11:50 is left.
    EXPECT_EQ(dueNotes(kNoon - kMinute).size(), 1);
    // The next reminder may lie in the past: 11:50 is reported though the clock says 12:00, so an
    // overdue reminder is not passed over in favour of the one at 12:30.
    EXPECT_EQ(nextReminderAt(), kNoon - 10 * kMinute);
    EXPECT_EQ(notesOfDay(day).last(), note(4, day, u"hecha"_s, true, kNoon - 20 * kMinute))
        << "a done note keeps its reminder";

    // With 3 and 5 cleared, the stored reminders are 12:30 on open note 2 and 11:40 on done note
    // 4, so nothing is due and 12:30 is next.
    setReminder(3, std::nullopt);
    setReminder(5, std::nullopt);
    EXPECT_EQ(dueNotes(kNoon), Notes());
    EXPECT_EQ(nextReminderAt(), kNoon + 30 * kMinute);
    setDone(2, true);
    EXPECT_EQ(nextReminderAt(), std::nullopt) << "every reminder left belongs to a done note";
    setDone(4, false);
    EXPECT_EQ(dueNotes(kNoon), (Notes{note(4, day, u"hecha"_s, false, kNoon - 20 * kMinute)}))
        << "unticking brings the stored reminder back";
}

TEST_F(LocalDatabaseTest, XpTotalAndTodaysEventsByKind) {
    EXPECT_EQ(totalXp(), 0) << "an empty log totals 0, not null";
    EXPECT_EQ(todayXpByKind(), QList<XpKindTotals>());

    m_clock.advance(-13 * 60 * kMinute);  // 23:00 the day before
    addXpEvent(u"water"_s, 10, std::nullopt);
    m_clock.advance(13 * 60 * kMinute);
    addXpEvent(u"water"_s, 10, std::nullopt);
    addXpEvent(u"focus"_s, 25, 25);
    addXpEvent(u"water"_s, 0, std::nullopt);  // over the day's cap
    addXpEvent(u"focus"_s, 15, 15);

    EXPECT_EQ(totalXp(), 60);
    QList<XpKindTotals> today = todayXpByKind();
    // Sorted by kind before comparing, so the test does not depend on the order in which the kinds
    // are answered.
    std::sort(today.begin(), today.end(),
              [](const auto& a, const auto& b) { return a.kind < b.kind; });
    // Yesterday's glass is left out. Water has two events worth 10 + 0, so an event that earned
    // nothing still counts as one; focus has two worth 25 + 15 = 40, and its details add up to 40
    // as well.
    EXPECT_EQ(today, (QList<XpKindTotals>{{u"focus"_s, 2, 40, 40}, {u"water"_s, 2, 10, {}}}));

    const QList<SqlRow> rows =
        inspect(u"SELECT kind, amount, detail, day, created_at FROM xp_events ORDER BY id"_s);
    ASSERT_EQ(rows.size(), 5);
    // The day is that of the clock at the time of the call: 12:00 less 13 hours is 23:00 on 8
    // March.
    EXPECT_EQ(rows[0].value(u"day"_s), u"2025-03-08"_s);
    EXPECT_EQ(rows[0].value(u"created_at"_s), kNoon - 13 * 60 * kMinute);
    EXPECT_EQ(rows[2].value(u"day"_s), u"2025-03-09"_s);
    EXPECT_EQ(rows[2].value(u"detail"_s), qint64{25});
    // A missing detail is stored as NULL and not as 0, so it stays distinct from a real value.
    EXPECT_TRUE(rows[3].value(u"detail"_s).isNull());

    m_clock.advance(12 * 60 * kMinute);  // local midnight
    EXPECT_EQ(todayXpByKind(), QList<XpKindTotals>()) << "today starts again at midnight";
}

TEST_F(LocalDatabaseTest, TextIsStoredExactlyAsTyped) {
    // Each text would be altered, cut short or run as SQL if it were pasted into a statement:
    // quotes, SQLite's parameter markers, a backslash, an embedded NUL, characters beyond ASCII
    // and spaces alone. The _s literal carries its length, so the NUL is part of the string and
    // does not end it.
    const QString texts[] = {
        u"'); DROP TABLE notes; --"_s,
        u"it's \"quoted\" `twice`"_s,
        u"$1 $2 ? :tag @x"_s,
        u"back\\slash; nul? \u0000 no: tab\tand\nnewline"_s,
        u"ñ, é, 💧🌱 y 日本語"_s,
        u"   "_s,
        QString(200, u'x'),
    };
    const QString day = u"2025-03-09"_s;
    for (const QString& text : texts) {
        // The same text goes in as the tag too, so both columns are checked.
        addNote(day, text, text);
        m_clock.advance(kMinute);
    }
    const Notes stored = notesOfDay(day);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(stored.size(), std::size(texts));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].text, texts[i]) << i;
        EXPECT_EQ(stored[i].tag, texts[i]) << i;
    }
    // The day is only a value as well: spliced into the query, this one would match every note
    // instead of none.
    EXPECT_EQ(notesOfDay(u"2025-03-09' OR '1'='1"_s), Notes());
    EXPECT_EQ(notesOfDay(day).size(), std::size(texts)) << "the table is still there";
}

// Every file and folder under `root` with the bytes of each file.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> entries;
    // Hidden entries are included so that a file left beside the database shows up whatever its
    // name. Folders get a fixed marker, which makes an added or removed empty folder a difference
    // too.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        entries.insert(entry, it.fileInfo().isFile() ? fileBytes(entry) : "folder"_ba);
    }
    return entries;
}

// A file that is not a database, another program's database, or a place where no file can be
// opened, is never changed: every operation fails with the same error, and the reason is logged
// once. What the user did is kept until the end.
TEST_F(LocalDatabaseTest, UnusableFileIsLeftAsItIsAndEveryOperationFails) {
    QByteArray noise(8192, '\0');
    // The fixed seed gives the same bytes on every run; the 8192 bytes are filled as 2048 numbers
    // of four bytes.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString folder = QFileInfo(path()).absolutePath();
    // `prepare` builds the situation in an empty folder, and `reason` is the part of the error
    // text that must name it.
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* reason;
    } cases[] = {
        {"random bytes",
         [&] {
             QDir().mkpath(folder);
             writeFileBytes(path(), noise);
         },
         "file is not a database"},
        {"a text file",
         [&] {
             QDir().mkpath(folder);
             writeFileBytes(path(), "día;nota\n2025-03-09;hola\n"_ba.repeated(80));
         },
         "file is not a database"},
        {"a folder where the file should be", [&] { QDir().mkpath(path()); },
         "unable to open database file"},
        {"a file where the folder should be", [&] { writeFileBytes(folder, "x"_ba); },
         "cannot create the folder"},
        {"a GeoPackage, marked as its own",
         [&] {
             QDir().mkpath(folder);
             makeDatabase(path(), {u"PRAGMA application_id = 1196444487"_s,
                                   u"CREATE TABLE features (id INTEGER PRIMARY KEY, geom BLOB)"_s});
         },
         "database of another program (application id 1196444487)"},
        {"a symlink to another program's database, unmarked",
         [&] {
             QDir().mkpath(folder);
             linkToAnotherProgramsDatabase(m_dir.filePath(u"browser"_s), path());
         },
         "database of another program (its tables are not ours)"},
        {"another program's database in WAL mode",
         [&] {
             QDir().mkpath(folder);
             // SQLite may create -wal and -shm files beside a database in this mode merely by
             // reading it; the snapshot comparison would report them as additions.
             makeDatabase(path(), {u"PRAGMA journal_mode = WAL"_s,
                                   u"CREATE TABLE messages (id INTEGER PRIMARY KEY, body TEXT)"_s});
         },
         "database of another program (its tables are not ours)"},
        {"another program's notes table under our name",
         [&] {
             QDir().mkpath(folder);
             // The table has our name but other columns, so a matching name alone must not make
             // the file count as ours.
             makeDatabase(path(), {u"CREATE TABLE notes (id INTEGER PRIMARY KEY, title TEXT, "
                                   "body TEXT)"_s});
         },
         "database of another program (its tables are not ours)"},
        {"our tables beside another program's",
         [&] {
             QDir().mkpath(folder);
             // Here xp_events has the columns we use, yet the one unknown table beside it is
             // enough for the file to be refused.
             makeDatabase(path(), {u"CREATE TABLE xp_events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "kind TEXT NOT NULL, amount INTEGER NOT NULL, detail INTEGER, "
                                   "day TEXT NOT NULL, created_at INTEGER NOT NULL)"_s,
                                   u"CREATE TABLE cookies (name TEXT, value TEXT)"_s});
         },
         "database of another program (its tables are not ours)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the whole folder so that nothing from the previous case remains. The previous
        // database was already closed by the restart at the end of the loop body.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        c.prepare();
        const QMap<QString, QByteArray> before = snapshot(m_dir.path());

        // Starts before the database is constructed and is new for each case, so the count of
        // warnings below covers this case alone.
        LogCapture log;
        m_db = std::make_unique<LocalDatabase>(path(), m_clock);
        // Opening, two writes and two reads. The two writes, a note and an XP event, are the two
        // acts the last warning speaks of.
        const QString errors[] = {
            answerOf<Nothing>([&](QObject* ctx, auto cb) { db().openDatabase(ctx, cb); }).error(),
            answerOf<Nothing>([&](QObject* ctx, auto cb) {
                db().addNote(u"2025-03-09"_s, u"x"_s, u"trabajo"_s, ctx, cb);
            }).error(),
            answerOf<Notes>([&](QObject* ctx, auto cb) {
                db().notesOfDay(u"2025-03-09"_s, ctx, cb);
            }).error(),
            answerOf<qint64>([&](QObject* ctx, auto cb) { db().totalXp(ctx, cb); }).error(),
            answerOf<Nothing>([&](QObject* ctx, auto cb) {
                db().addXpEvent(u"water"_s, 10, {}, ctx, cb);
            }).error(),
        };
        // Closes the database before anything is checked: the warning about unwritten acts comes
        // at this point, and the snapshot then shows what remains after the close as well.
        restart();

        EXPECT_TRUE(errors[0].contains(path())) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.reason))) << errors[0].toStdString();
        for (const QString& error : errors)
            EXPECT_EQ(error, errors[0]);
        EXPECT_EQ(snapshot(m_dir.path()), before)
            << "every byte left as it was, and nothing added beside it";
        // The reason once, and at the end that the two acts kept were never written.
        ASSERT_EQ(log.warnings().size(), 2) << log.warnings().join(u'\n').toStdString();
        EXPECT_TRUE(log.warnings()[0].startsWith(u"chispin.database: "_s));
        EXPECT_TRUE(log.warnings()[0].contains(errors[0]));
        EXPECT_TRUE(log.warnings()[1].contains(u"2 acts could not be written"_s))
            << log.warnings()[1].toStdString();
    }
}

TEST_F(LocalDatabaseTest, AnswerForAContextThatIsGoneIsDroppedButTheWriteIsDone) {
    bool called = false;
    auto context = std::make_unique<QObject>();
    db().addXpEvent(u"focus"_s, 30, 30, context.get(), [&](const auto&) { called = true; });
    // The context goes before any event loop has run here, so the answer cannot have been
    // delivered yet.
    context.reset();
    // Waiting for the total also gives the dropped answer its chance to arrive: the 30 shows that
    // the write was handled first, so `called` is checked late enough.
    EXPECT_EQ(totalXp(), 30);
    EXPECT_FALSE(called);
}

// While another program holds the file locked, a write waits on the database thread; the calling
// thread keeps running its event loop and gets the answer once the lock is gone.
TEST_F(LocalDatabaseTest, AWaitingQueryDoesNotBlockTheCallingThread) {
    // The schema is created before the lock is taken, so that what waits below is the write and
    // not the opening.
    expectDone(answerOf<Nothing>([&](QObject* c, auto cb) { db().openDatabase(c, cb); }));
    SqliteConnection other;
    ASSERT_FALSE(other.open(path()).isError());
    ASSERT_FALSE(other.execute(u"BEGIN EXCLUSIVE"_s).isError());

    QObject context;
    std::optional<DbResult<Nothing>> answer;
    QThread* answeredOn = nullptr;
    db().addXpEvent(u"water"_s, 10, {}, &context, [&](const DbResult<Nothing>& result) {
        answer = result;
        answeredOn = QThread::currentThread();
    });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &context, [&] { ++ticks; });
    ticker.start(10);
    QElapsedTimer held;
    held.start();
    // Holds the lock for 300 ms of real time. In that span the write may give neither success nor
    // an error, so it has to outlast the lock instead of failing at once.
    while (held.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(answer.has_value());
    // A 10 ms timer could fire about 30 times in 300 ms; asking for 10 leaves room for a slow
    // machine.
    EXPECT_GE(ticks, 10) << "the calling thread kept running";

    ASSERT_FALSE(other.execute(u"COMMIT"_s).isError());
    // The 10 seconds count from when the lock was being held, not from the commit; the limit only
    // keeps a lost answer from hanging the test.
    while (!answer && held.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->isError()) << answer->error().toStdString();
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_EQ(totalXp(), 10);
}

// Another program holds the file across a day's end: what the user did meanwhile is answered as
// kept, then written in its order with its own times and days, and a glass counts against the cap
// of the day it was drunk on.
TEST_F(LocalDatabaseTest, ActsKeptWhileTheFileIsHeldAreWrittenInOrderWithTheirOwnTimesAndDays) {
    const qint64 lateEvening = QDateTime(QDate(2025, 3, 9), QTime(23, 58)).toMSecsSinceEpoch();
    // Moves the clock from noon to 23:58, two minutes before the day ends.
    m_clock.advance(lateEvening - m_clock.nowMs());
    // Seven glasses take row ids 1 to 7 and each earns 10, which leaves room for just one more
    // paid glass on 9 March.
    for (int glass = 0; glass < 7; ++glass)
        EXPECT_EQ(valueOf(answerOf<qint64>([&](QObject* c, auto cb) { db().addWater(c, cb); })),
                  10);

    SqliteConnection other;
    ASSERT_FALSE(other.open(path()).isError());
    ASSERT_FALSE(other.execute(u"BEGIN EXCLUSIVE"_s).isError());
    // Both spies are in place before the blocked write, so no signal can be missed.
    QSignalSpy began(&db(), &LocalDatabase::troubleBegan);
    QSignalSpy ended(&db(), &LocalDatabase::troubleEnded);
    // Waits until the database gives up on the lock for now. The answer is trouble and not a plain
    // success, but the glass is kept and written later.
    const auto held = answerOf<qint64>([&](QObject* c, auto cb) { db().addWater(c, cb); });
    EXPECT_TRUE(held.isTrouble()) << held.error().toStdString();
    EXPECT_TRUE(held.error().contains(u"locked"_s)) << held.error().toStdString();
    // The note is made at 23:58:30 and, after two more minutes, the focus event at 00:00:30 on 10
    // March. Neither passes a context or a callback, so only heldWrites shows that they were kept.
    m_clock.advance(kMinute / 2);
    db().addNote(u"2025-03-09"_s, u"tarde"_s, u"personal"_s, nullptr, {});
    m_clock.advance(2 * kMinute);  // now the next day
    db().addXpEvent(u"focus"_s, 5, 5, nullptr, {});
    // The three are the glass, the note and the focus event; the wait also covers the signal,
    // which may arrive separately.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return db().heldWrites() == 3 && !began.isEmpty(); }, 20'000));
    EXPECT_TRUE(db().isTroubled());

    ASSERT_FALSE(other.execute(u"COMMIT"_s).isError());
    // The retry delay passes on the manual clock, after the lock is gone, so the next attempt can
    // succeed without the test sitting through the delay.
    m_clock.advance(LocalDatabase::kRetryMs);
    ASSERT_TRUE(ended.wait(20'000));
    EXPECT_EQ(began.size(), 1) << "told once";
    EXPECT_EQ(db().heldWrites(), 0);

    // Skips the seven glasses written before the lock. Ordering by id shows the order of writing:
    // the glass first, then the focus event.
    const auto events = inspect(
        u"SELECT kind, amount, day, created_at FROM xp_events "
        u"WHERE id > 7 ORDER BY id"_s);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].value(u"kind"_s), u"water"_s);
    EXPECT_EQ(events[0].value(u"amount"_s), 10) << "the 8th glass of its own day";
    EXPECT_EQ(events[0].value(u"day"_s), u"2025-03-09"_s);
    // The time of the act, 23:58, and not that of the retry that wrote it, which came after
    // midnight.
    EXPECT_EQ(events[0].value(u"created_at"_s), lateEvening);
    EXPECT_EQ(events[1].value(u"day"_s), u"2025-03-10"_s);
    const auto notes = inspect(u"SELECT text, day, created_at FROM notes"_s);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].value(u"created_at"_s), lateEvening + kMinute / 2);

    // The 9th glass of that day would have earned nothing: the count is the day's, not today's.
    m_clock.advance(-3 * kMinute);
    // The clock now stands at 23:57:30 plus kRetryMs, which is on 9 March only while that delay is
    // under two and a half minutes. Eight glasses are counted there, so this one earns 0; on 10
    // March it would be the first.
    EXPECT_EQ(valueOf(answerOf<qint64>([&](QObject* c, auto cb) { db().addWater(c, cb); })), 0);
}

}  // namespace
