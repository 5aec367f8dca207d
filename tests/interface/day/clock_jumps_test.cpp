// What every routine shows and stores when the wall clock jumps against the steady clock: a sleep
// (wall ahead, steady still), a clock set back, a new time zone. The host reports the jump as its
// "clock changed" event; here the test sends that event itself, right after moving the clock.

#include "companion_rig.h"

#include "companion/day_key.h"
#include "companion/note_times.h"
#include "companion/routine_timings.h"
#include "companion/sqlite_connection.h"
#include "shell/core/agenda_state.h"

#include <QSignalSpy>

#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kWater = kWaterAlarm.toString();
const QString kFocus = kFocusAlarm.toString();
const QString kAgenda = kAgendaAlarm.toString();
constexpr qint64 kHourMs = 60 * kMinuteMs;

QString noteShown(const QString& text) {
    return u"⏰ No olvides: "_s + text;
}

// The time zone of this process, for the length of a test.
class ZoneOfProcess {
public:
    explicit ZoneOfProcess(const char* zone) : m_before(qgetenv("TZ")) { set(zone); }
    ~ZoneOfProcess() { set(m_before.isNull() ? nullptr : m_before.constData()); }
    static void set(const char* zone) {
        if (zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
};

}  // namespace

class ClockJumpsTest : public CompanionRig {
public:
    // For the cases of the table.
    using CompanionRig::alarmIn;
    using CompanionRig::core;
    using CompanionRig::m_clock;
    using CompanionRig::runToAlarm;

    // The wall clock moves `ms` while the steady clock stands still, and the host says so.
    void jump(qint64 ms, bool woke) {
        m_clock.jumpWall(ms);
        emit m_bridge.clockChanged(ms, woke);
    }

    // A note of today whose reminder is at `atMs`; its id.
    qint64 addNoteDueAt(const QString& text, qint64 atMs) {
        LocalDatabase& db = core().database();
        const QString today = dayKey(m_clock.nowMs());
        bool added = false;
        db.addNote(today, text, u"personal"_s, m_core.get(),
                   [&added](const DbResult<Nothing>& r) { added = !r.isError(); });
        EXPECT_TRUE(waitUntil([&added] { return added; }));
        std::optional<qint64> id;
        db.notesOfDay(today, m_core.get(), [&](const DbResult<QList<NoteRecord>>& notes) {
            for (const NoteRecord& note : notes.value())
                if (note.text == text)
                    id = note.id;
        });
        EXPECT_TRUE(waitUntil([&id] { return id.has_value(); }));
        bool set = false;
        db.setReminder(id.value_or(-1), atMs, m_core.get(),
                       [&set](const DbResult<Nothing>& r) { set = !r.isError(); });
        EXPECT_TRUE(waitUntil([&set] { return set; }));
        // As the notes panel does after a change of reminder.
        core().noteReminders().checkDueNotes();
        return id.value_or(-1);
    }

    // Reads the database file as it stands: the one column of each row of `sql`, as text.
    QStringList rows(const QString& sql) {
        EXPECT_TRUE(waitUntil([this] { return core().database().heldWrites() == 0; }));
        bool idle = false;
        core().database().totalXp(m_core.get(), [&idle](const DbResult<qint64>&) { idle = true; });
        EXPECT_TRUE(waitUntil([&idle] { return idle; }));
        SqliteConnection connection;
        EXPECT_FALSE(connection.open(m_dir.filePath(u"asistente.db"_s)).isError());
        QStringList texts;
        const auto selected = connection.select(sql);
        EXPECT_FALSE(selected.isError());
        for (const SqlRow& row : selected.value()) {
            const QVariant value = row.value(u"r"_s);
            texts.append(value.isNull() ? u"null"_s : value.toString());
        }
        return texts;
    }

    // The bubbles the companion shows from now on, each answered as a person would ("Ok" to a
    // reminder), until it has nothing more to show.
    QStringList shownFromNow() {
        const qsizetype from = m_shown.size();
        for (int quiet = 0; quiet < 3;) {
            EXPECT_TRUE(postedEventsRun());
            // Every database answer asked for so far has come.
            bool idle = false;
            core().database().totalXp(m_core.get(),
                                      [&idle](const DbResult<qint64>&) { idle = true; });
            EXPECT_TRUE(waitUntil([&idle] { return idle; }));
            const qsizetype before = m_shown.size();
            if (const auto& bubble = state().bubble(); bubble && !bubble->actions.isEmpty())
                state().pressAction(bubble->id, bubble->actions.last().label);
            m_clock.advance(ShellState::kBubbleCloseMs);
            quiet = m_shown.size() == before && !state().bubble() ? quiet + 1 : 0;
        }
        return m_shown.mid(from);
    }

    // The greeting has closed; the companion stands still.
    void startQuietly() {
        start();
        m_clock.advance(ShellState::kBubbleCloseMs);
        ASSERT_EQ(shownFromNow(), QStringList());
    }

    void drinkGlasses(int count) {
        for (int glass = 0; glass < count; ++glass) {
            const qsizetype before = m_shown.size();
            core().water().drinkWater();
            ASSERT_TRUE(waitUntil([&] { return m_shown.size() > before; }));
            m_clock.advance(ShellState::kBubbleCloseMs);
        }
    }

    // What a case remembers from before the jump.
    std::optional<qint64> m_mark;
};

namespace {

struct JumpCase {
    const char* name;
    // Where the day starts, after 8:00 of the rig's day.
    qint64 startAfterMs = 0;
    std::function<void(ClockJumpsTest&)> before;
    qint64 jumpMs = 0;
    bool woke = true;
    // Right after the event, before anything is answered.
    std::function<void(ClockJumpsTest&)> atOnce;
    QStringList shown;
    std::function<void(ClockJumpsTest&)> after;
};

void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.name;
}

const JumpCase kCases[] = {
    {"a sleep past two reminders shows both at the wake, earliest first, each once",
     0,
     [](ClockJumpsTest& t) {
         t.addNoteDueAt(u"Llamar a Ana"_s, t.m_clock.nowMs() + 8 * kMinuteMs);
         t.addNoteDueAt(u"Regar las plantas"_s, t.m_clock.nowMs() + 5 * kMinuteMs);
     },
     12 * kMinuteMs,
     true,
     [](ClockJumpsTest& t) {
         // The network comes back after a wake: the agenda is read shortly after it.
         EXPECT_EQ(t.alarmIn(kAgenda), AgendaState::kWakeReadMs);
     },
     {noteShown(u"Regar las plantas"_s), noteShown(u"Llamar a Ana"_s)},
     [](ClockJumpsTest& t) {
         EXPECT_EQ(
             t.rows(
                 u"SELECT text || ' ' || ifnull(remind_at, 'null') AS r FROM notes ORDER BY id"_s),
             (QStringList{u"Llamar a Ana null"_s, u"Regar las plantas null"_s}))
             << "answered, so cleared";
     }},
    {"a jump that only the clock check saw shows the reminder too, and reads the agenda at once",
     0,
     [](ClockJumpsTest& t) {
         t.addNoteDueAt(u"Regar las plantas"_s, t.m_clock.nowMs() + 5 * kMinuteMs);
     },
     12 * kMinuteMs,
     false,
     [](ClockJumpsTest& t) { EXPECT_EQ(t.alarmIn(kAgenda), 0); },
     {noteShown(u"Regar las plantas"_s)},
     {}},
    {"a focus block ending in a sleep past midnight ends at the wake, counted once for its day",
     15 * kHourMs + 45 * kMinuteMs,
     [](ClockJumpsTest& t) { t.core().focus().startFocus(10); },
     40 * kMinuteMs,
     true,
     {},
     {u"¡Terminaste 10 min de foco! +10 XP ⏱️"_s},
     [](ClockJumpsTest& t) {
         EXPECT_EQ(t.core().focus().block(), std::nullopt);
         // The alarm of the steady clock comes later still, and finds nothing to end.
         t.runToAlarm(kFocus);
         EXPECT_EQ(t.shownFromNow(), QStringList());
         EXPECT_EQ(t.rows(u"SELECT day || ' ' || kind || ' ' || amount AS r FROM xp_events"_s),
                   QStringList{u"2025-03-10 focus 10"_s});
     }},
    {"a short sleep keeps the water reminder's time left",
     0,
     [](ClockJumpsTest& t) {
         t.m_clock.advance(20 * kMinuteMs);
         t.m_mark = t.alarmIn(kWater);
     },
     2 * kMinuteMs,
     true,
     [](ClockJumpsTest& t) { EXPECT_EQ(t.alarmIn(kWater), t.m_mark); },
     {},
     {}},
    {"a sleep as long as the idle threshold starts the water hour again from the wake",
     0,
     [](ClockJumpsTest& t) { t.m_clock.advance(20 * kMinuteMs); },
     kIdleThresholdSeconds * 1000,
     true,
     [](ClockJumpsTest& t) { EXPECT_EQ(t.alarmIn(kWater), kWaterCadenceMs); },
     {},
     {}},
    {"a midnight in a sleep starts the new day: its day key and a fresh XP cap",
     15 * kHourMs,
     [](ClockJumpsTest& t) { t.drinkGlasses(8); },
     2 * kHourMs,
     true,
     [](ClockJumpsTest& t) { EXPECT_EQ(t.core().day(), u"2025-03-11"_s); },
     {},
     [](ClockJumpsTest& t) {
         EXPECT_EQ(t.core().progress().today(), TodayStats{});
         t.drinkGlasses(1);
         EXPECT_EQ(
             t.rows(u"SELECT day || ' ' || amount AS r FROM xp_events WHERE day = '2025-03-11'"_s),
             QStringList{u"2025-03-11 10"_s});
     }},
    {"the clock set back an hour shows and counts nothing again and keeps a block's time left",
     0,
     [](ClockJumpsTest& t) {
         t.drinkGlasses(1);
         t.addNoteDueAt(u"Regar las plantas"_s, t.m_clock.nowMs() + kMinuteMs);
         t.m_clock.advance(kMinuteMs);
         ASSERT_EQ(t.shownFromNow(), QStringList{noteShown(u"Regar las plantas"_s)});
         t.core().focus().startFocus(20);
         t.m_clock.advance(5 * kMinuteMs);
         t.m_mark = t.alarmIn(kWater);
     },
     -kHourMs,
     false,
     [](ClockJumpsTest& t) {
         EXPECT_EQ(t.alarmIn(kFocus), 15 * kMinuteMs) << "the time left stays";
         EXPECT_EQ(focusCountdown(*t.core().focus().block(), t.m_clock.nowMs()), u"15:00"_s);
         EXPECT_EQ(t.alarmIn(kWater), t.m_mark) << "water keeps its wait";
     },
     {},
     [](ClockJumpsTest& t) {
         t.runToAlarm(kFocus);
         EXPECT_EQ(t.shownFromNow(), QStringList{u"¡Terminaste 20 min de foco! +20 XP ⏱️"_s});
         EXPECT_EQ(t.rows(u"SELECT kind || ' ' || amount AS r FROM xp_events ORDER BY id"_s),
                   (QStringList{u"water 10"_s, u"focus 20"_s}));
         EXPECT_EQ(t.rows(u"SELECT remind_at AS r FROM notes"_s), QStringList{u"null"_s});
     }},
};

class ClockJumpsTableTest : public ClockJumpsTest,
                            public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ClockJumpsTableTest, EachRoutineFollowsTheWallClock) {
    const JumpCase& c = GetParam();
    m_clock.advance(c.startAfterMs);
    ASSERT_NO_FATAL_FAILURE(startQuietly());
    if (c.before) {
        ASSERT_NO_FATAL_FAILURE(c.before(*this));
    }
    jump(c.jumpMs, c.woke);
    if (c.atOnce)
        c.atOnce(*this);
    EXPECT_EQ(shownFromNow(), c.shown);
    if (c.after)
        c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumpsTableTest, ::testing::ValuesIn(kCases));

// Travelling nine hours east: the day and the times shown follow the new zone, the reminder keeps
// the instant it was stored for.
TEST_F(ClockJumpsTest, AZoneChangeMovesTheDayAndTheTimesShownButNotTheReminder) {
    const ZoneOfProcess utc("UTC");
    m_clock.advance(QDateTime(QDate(2025, 3, 10), QTime(16, 0), Qt::UTC).toMSecsSinceEpoch() -
                    m_clock.nowMs());
    // Away from the PC: no water reminder comes in between.
    m_idleSeconds = 20 * 60;
    ASSERT_NO_FATAL_FAILURE(startQuietly());
    const qint64 remindAt =
        QDateTime(QDate(2025, 3, 10), QTime(18, 0), Qt::UTC).toMSecsSinceEpoch();
    addNoteDueAt(u"Regar las plantas"_s, remindAt);
    EXPECT_EQ(reminderTimeText(remindAt, m_clock.nowMs()), u"hoy 18:00"_s);
    QSignalSpy days(&core(), &CompanionCore::dayChanged);

    ZoneOfProcess::set("Asia/Tokyo");
    jump(0, false);
    EXPECT_EQ(days.count(), 1);
    EXPECT_EQ(core().day(), u"2025-03-11"_s);
    EXPECT_EQ(reminderTimeText(remindAt, m_clock.nowMs()), u"hoy 3:00"_s);
    EXPECT_EQ(shownFromNow(), QStringList());
    EXPECT_EQ(rows(u"SELECT remind_at AS r FROM notes"_s), QStringList{QString::number(remindAt)});
    m_clock.advance(2 * kHourMs);
    EXPECT_EQ(shownFromNow(), QStringList{noteShown(u"Regar las plantas"_s)});
}

}  // namespace
