#include "companion/data_trouble_texts.h"
#include "companion/routine_timings.h"
#include "companion/sqlite_connection.h"
#include "find_by_name.h"
#include "notes_rig.h"
#include "settings/settings_notice_texts.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

// The whole companion when its database cannot be used for a while, as a backup tool, a sync
// client or a virus scanner make it: what the user sees, and what stays stored.

namespace {

// Whether the line under the notes field says `text`, as a screen reader finds it.
bool heldLineSays(const QWidget& panel, QStringView text) {
    const auto* line = findOptionalByAccessibleName<QLabel>(&panel, text.toString());
    return line && !line->isHidden();
}

constexpr qint64 kMinute = 60'000;

QString reminderOf(const QString& text) {
    return u"⏰ No olvides: "_s + text;
}

// Another program holding the whole file, as `BEGIN EXCLUSIVE` on its own connection does.
class FileHold {
public:
    explicit FileHold(const QString& path) {
        EXPECT_FALSE(m_connection.open(path).isError());
        const auto held = m_connection.execute(u"BEGIN EXCLUSIVE"_s);
        EXPECT_FALSE(held.isError()) << held.error().toStdString();
    }
    void release() {
        if (m_connection.isOpen()) {
            EXPECT_FALSE(m_connection.execute(u"COMMIT"_s).isError());
        }
        m_connection.close();
    }
    ~FileHold() { release(); }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

private:
    SqliteConnection m_connection;
};

// Read-only for everyone, root included: the immutable attribute.
bool setImmutable(const QString& path, bool on) {
    return QProcess::execute(u"chattr"_s, {on ? u"+i"_s : u"-i"_s, path}) == 0;
}

}  // namespace

class DataTroubleTest : public NotesRig {
protected:
    void SetUp() override {}
    void TearDown() override {
        m_core.reset();
        for (const QString& path : m_immutable)
            setImmutable(path, false);
    }

    QString databasePath() const { return m_dir.filePath(u"asistente.db"_s); }

    void makeImmutable(const QString& path) {
        ASSERT_TRUE(setImmutable(path, true)) << "chattr +i " << path.toStdString();
        m_immutable.append(path);
    }
    void makeWritable(const QString& path) {
        ASSERT_TRUE(setImmutable(path, false));
        m_immutable.removeAll(path);
    }

    // A first session that leaves the file with `xp` XP of focus and, optionally, a note due
    // `dueIn` after the next start.
    void prepareFile(qint64 xp, std::optional<qint64> dueIn = std::nullopt) {
        start();
        const auto added = answerOf<Nothing>(
            [&](QObject* c, auto cb) { core().database().addXpEvent(u"focus"_s, xp, xp, c, cb); });
        ASSERT_FALSE(added.isError()) << added.error().toStdString();
        if (dueIn)
            addNote(u"Llamar a Ana"_s, u"personal"_s, m_clock.nowMs() + *dueIn);
        m_core.reset();
    }

    void press(const QString& label) {
        const auto& bubble = state().bubble();
        ASSERT_TRUE(bubble) << "no bubble";
        state().pressAction(bubble->id, label);
    }

    bool wasShown(QStringView text) const { return m_shown.contains(text.toString()); }

    QList<SqlRow> inspect(const QString& sql) { return inspectFile(databasePath(), sql); }

    // Runs the clock a minute on, to the database's own next try.
    void nextTry() { m_clock.advance(LocalDatabase::kRetryMs); }

    QStringList m_immutable;
};

// One check that hits a held file does not end the reminders: the next ones come 10 s, then 30 s
// later, and once the file is free the reminders come as they would have.
TEST_F(DataTroubleTest, AReminderCheckThatFindsTheFileHeldIsTriedAgainSoon) {
    start();
    const qint64 first = addNote(u"Primera"_s, u"trabajo"_s, m_clock.nowMs() + 50'000);
    addNote(u"Segunda"_s, u"trabajo"_s, m_clock.nowMs() + 150'000);
    m_clock.advance(5'000);
    ASSERT_TRUE(waitUntil([&] { return alarmIn(u"notes"_s).has_value(); }));

    FileHold hold(databasePath());
    runToAlarm(u"notes"_s);
    ASSERT_TRUE(waitUntil([&] { return alarmIn(u"notes"_s) == 10'000; }, 20'000));
    runToAlarm(u"notes"_s);
    ASSERT_TRUE(waitUntil([&] { return alarmIn(u"notes"_s) == 30'000; }, 20'000));
    EXPECT_FALSE(wasShown(kDataTroubleText)) << "a read held up for a while is no lost data";
    hold.release();

    runToAlarm(u"notes"_s);
    ASSERT_TRUE(waitForBubble(reminderOf(u"Primera"_s)));
    press(u"Ok"_s);
    ASSERT_TRUE(waitUntil([&] { return noteById(first).remindAt == std::nullopt; }));
    for (int check = 0; check < 5 && bubbleText() != reminderOf(u"Segunda"_s); ++check) {
        ASSERT_TRUE(waitUntil([&] { return alarmIn(u"notes"_s).has_value(); }));
        runToAlarm(u"notes"_s);
        waitUntil([&] { return bubbleText() == reminderOf(u"Segunda"_s); }, 2'000);
    }
    EXPECT_EQ(bubbleText(), reminderOf(u"Segunda"_s));
}

// Each way the file can be unusable from the start: the user is told once, a glass drunk
// meanwhile is kept and said to be, and once the file can be written the glass is written and the
// XP read again. A file that is no database, or another program's, is never written, nor read
// again while unchanged.
TEST_F(DataTroubleTest, AnUnusableFileAtStartKeepsTheGlassAndTellsTheUser) {
    QByteArray noise(8192, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> mend;
        qint64 xpBefore;
        QString told = kDataTroubleText.toString();
        // The settings beside the file cannot be saved either, and that is told first.
        bool settingsToo = false;
    };
    std::optional<FileHold> hold;
    const Case cases[] = {
        {"held by another program",
         [&] {
             prepareFile(150);
             hold.emplace(databasePath());
         },
         [&] { hold.reset(); }, 150},
        {"read-only",
         [this] {
             prepareFile(150);
             makeImmutable(databasePath());
         },
         [this] { makeWritable(databasePath()); }, 150},
        {"in a folder that cannot be written", [this] { makeImmutable(m_dir.path()); },
         [this] { makeWritable(m_dir.path()); }, 0, kDataTroubleText.toString(), true},
        {"not a database", [&] { writeFileBytes(databasePath(), noise); },
         [this] { QFile::remove(databasePath()); }, 0},
        {"a symlink to another program's database",
         [this] { linkToAnotherProgramsDatabase(m_dir.filePath(u"browser"_s), databasePath()); },
         [this] { QFile::remove(databasePath()); }, 0,
         kDataNotOursText.toString().arg(QDir::toNativeSeparators(databasePath()))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_core.reset();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_shown.clear();
        c.prepare();
        const QByteArray bytesBefore = fileBytes(databasePath());

        start();
        const bool readOnly = QString::fromUtf8(c.what) == u"read-only"_s;
        if (!readOnly) {
            ASSERT_TRUE(waitUntil([&] { return core().database().isTroubled(); }, 20'000));
            // After the greeting has had its time.
            m_clock.advance(ShellState::kBubbleCloseMs + ShellState::kNextQueuedMs);
            if (c.settingsToo) {
                EXPECT_EQ(bubbleText(), kSettingsTroubleText.toString());
                m_clock.advance(ShellState::kBubbleCloseMs + ShellState::kNextQueuedMs);
            }
            EXPECT_EQ(bubbleText(), c.told);
        }
        ASSERT_TRUE(waitUntil([&] { return core().progress().xp() == (readOnly ? 150 : 0); }));
        const qint64 drunkAt = m_clock.nowMs();
        core().water().drinkWater();
        ASSERT_TRUE(waitUntil([&] { return wasShown(kGlassHeldText); }, 20'000));
        EXPECT_EQ(alarmIn(u"water"_s), kWaterCadenceMs) << "the reminders go on";
        nextTry();
        nextTry();
        ASSERT_TRUE(waitUntil([&] { return wasShown(c.told); }));
        QTest::qWait(200);
        EXPECT_EQ(m_shown.count(c.told), 1) << "told once";
        EXPECT_EQ(fileBytes(databasePath()), bytesBefore) << "nothing written meanwhile";

        c.mend();
        nextTry();
        ASSERT_TRUE(waitUntil([&] { return wasShown(kDataBackText); }, 20'000));
        ASSERT_TRUE(waitUntil([&] { return core().progress().xp() == c.xpBefore + 10; }));
        const auto glasses = inspect(u"SELECT created_at FROM xp_events WHERE kind = 'water'"_s);
        ASSERT_EQ(glasses.size(), 1);
        EXPECT_EQ(glasses[0].value(u"created_at"_s), drunkAt) << "with the time it was drunk";
    }
}

// A note typed while the file is held stays in the field, marked as not saved; once the file is
// free it is stored, and the field is emptied.
TEST_F(DataTroubleTest, ANoteThatCannotBeSavedStaysInTheFieldUntilItIs) {
    prepareFile(0);
    start();
    NotesPanel& panel = openPanel();
    FileHold hold(databasePath());
    findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->setText(u"Comprar pan"_s);
    emit findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->returnPressed();
    ASSERT_TRUE(waitUntil([&] { return heldLineSays(panel, kNoteHeldText); }, 20'000));
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->text(), u"Comprar pan"_s);
    emit findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)
        ->returnPressed();  // again, while it waits

    hold.release();
    nextTry();
    ASSERT_TRUE(waitUntil([&] { return !heldLineSays(panel, kNoteHeldText); }, 20'000));
    EXPECT_TRUE(findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->text().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return shownTexts() == QStringList{u"Comprar pan"_s}; }))
        << "stored once: " << shownTexts().join(u", "_s).toStdString();
}

// A reminder counts as delivered only once answered: one taken off the screen by a glass comes
// back shortly, one on show when the program ends comes back after the next start.
TEST_F(DataTroubleTest, AReminderLeftUnansweredComesBack) {
    prepareFile(0, 0);
    start();
    m_clock.advance(kNotesFirstCheckMs);
    ASSERT_TRUE(waitForBubble(reminderOf(u"Llamar a Ana"_s)));
    core().water().drinkWater();
    ASSERT_TRUE(waitUntil([&] { return bubbleText().startsWith(u"¡Bien hecho!"_s); }));
    m_clock.advance(ShellState::kBubbleCloseMs + ShellState::kNextQueuedMs);
    EXPECT_EQ(bubbleText(), u"none"_s);
    m_clock.advance(kNoteReturnMs);
    ASSERT_TRUE(waitForBubble(reminderOf(u"Llamar a Ana"_s))) << "back after the glass";
    EXPECT_EQ(m_shown.count(reminderOf(u"Llamar a Ana"_s)), 2);

    // The end of the program, unanswered.
    m_core.reset();
    start();
    m_clock.advance(kNotesFirstCheckMs);
    ASSERT_TRUE(waitForBubble(reminderOf(u"Llamar a Ana"_s))) << "back after a restart";
    m_clock.advance(kNotesAlarmCapMs);
    ASSERT_TRUE(databaseAnsweredAll(core().database()));
    EXPECT_EQ(state().queuedMessages(), 0) << "never twice at once";
    press(u"Ok"_s);
    EXPECT_TRUE(waitUntil([&] {
        return inspect(u"SELECT remind_at FROM notes"_s).value(0).value(u"remind_at"_s).isNull();
    })) << "answered, it is delivered";
}

// A file with one damaged page among the notes: what can be read and written still is (the XP
// and a glass), the damaged page is left as it was for the user's own repair tools, and a note
// that cannot be stored is kept and said to be.
TEST_F(DataTroubleTest, AFileWithADamagedPageKeepsWorkingWhereItCan) {
    prepareFile(150);
    {
        SqliteConnection connection;
        ASSERT_FALSE(connection.open(databasePath()).isError());
        for (int n = 0; n < 200; ++n) {
            const auto added = connection.execute(
                u"INSERT INTO notes (day, text, tag, created_at) VALUES ($1, $2, $3, $4)"_s,
                {today(), u"nota %1 "_s.arg(n) + QString(150, u'x'), u"trabajo"_s, n});
            ASSERT_FALSE(added.isError()) << added.error().toStdString();
        }
    }
    constexpr qint64 kPage = 4096;
    QByteArray bytes = fileBytes(databasePath());
    ASSERT_GT(bytes.size(), 8 * kPage);
    const qint64 damagedAt = bytes.size() / 2 / kPage * kPage;
    bytes.replace(damagedAt, kPage, QByteArray(kPage, '\xa5'));
    writeFileBytes(databasePath(), bytes);

    start();
    ASSERT_TRUE(waitUntil([&] { return core().progress().xp() == 150; }));
    core().water().drinkWater();
    ASSERT_TRUE(waitUntil([&] { return core().progress().xp() == 160; }, 20'000))
        << "on show: " << bubbleText().toStdString();

    NotesPanel& panel =
        *(m_panel = std::make_unique<NotesPanel>(core().database(), settings(), m_clock));
    findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->setText(u"Nueva"_s);
    emit findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->returnPressed();
    EXPECT_TRUE(waitUntil([&] {
        return findByAccessibleName<QLineEdit>(&panel, u"Nueva nota"_s)->text().isEmpty();
    })) << "the note went where the damage is not";
    EXPECT_FALSE(heldLineSays(panel, kNoteHeldText));
    m_core.reset();
    m_panel.reset();
    EXPECT_EQ(fileBytes(databasePath()).mid(damagedAt, kPage), QByteArray(kPage, '\xa5'))
        << "the damaged page is left for the user's own repair tools";
    EXPECT_EQ(inspect(u"SELECT text FROM notes WHERE id = (SELECT MAX(id) FROM notes)"_s)
                  .value(0)
                  .value(u"text"_s),
              u"Nueva"_s);
}
