/*
 * Checks the cycle of the water reminder: an alarm fires, the idle time and the session lock
 * decide between showing the bubble and trying again shortly, and the answer to the bubble arms
 * the next alarm. Time moves by the manual clock, but a glass is written to a real database whose
 * answer comes later, so tests wait for the confirming bubble before they look at alarms or XP.
 * The fixture routes the alarm to WaterRoutine, and each start gives a fresh shell.
 */
#include "log_capture.h"
#include "routines_rig.h"

using namespace Qt::StringLiterals;

namespace {

const QString kWater = kWaterAlarm.toString();
const QString kReminder = u"¡Hora de beber agua, Entrenador! 💧"_s;
const QStringList kAnswers{u"Ya bebí"_s, u"En 10 min"_s};

using WaterTest = RoutinesTest;

// The first advance stops 1 ms short of the hour and the second completes it, which pins the
// reminder to the exact moment.
TEST_F(WaterTest, TheReminderComesAnHourAfterStartAndAnHourAfterEachGlass) {
    shell().setAlarm(kWater, kWaterCadenceMs);  // as the shell does at start
    m_clock.advance(kWaterCadenceMs - 1);
    EXPECT_TRUE(shell().said.isEmpty());
    m_clock.advance(1);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(shell().said[0].text, kReminder);
    EXPECT_EQ(shell().said[0].labels(), kAnswers);
    // The spoken text leaves out the emoji of the bubble.
    EXPECT_EQ(shell().said[0].voice, Voice(TextVoice{u"¡Hora de beber agua, Entrenador!"_s}));

    // An unanswered reminder stays, and no other comes meanwhile.
    EXPECT_EQ(shell().alarmIn(kWater), std::nullopt);
    m_clock.advance(3 * kWaterCadenceMs);
    EXPECT_EQ(shell().said.size(), 1);

    shell().press(u"Ya bebí"_s);
    EXPECT_EQ(shell().bubblesClosed, 1);
    // The confirmation follows the database's answer, which takes real time. The manual clock
    // stands still meanwhile, so the next alarm is still a full cadence away below.
    ASSERT_TRUE(waitForSaid(2));
    EXPECT_EQ(lastSaid(), u"¡Bien hecho! +10 XP 💧"_s);
    EXPECT_EQ(shell().alarmIn(kWater), kWaterCadenceMs);
    EXPECT_EQ(storedXp(), 10);

    m_clock.advance(kWaterCadenceMs);
    ASSERT_EQ(shell().said.size(), 3);
    EXPECT_EQ(lastSaid(), kReminder);
}

// The limit is inclusive: 300 s of idle time still shows the reminder, 301 s puts it off by
// kIdleRetryMs. With no idle time to go by, it shows rather than being put off for ever.
TEST_F(WaterTest, TheIdleTimeDecidesWhetherTheReminderShows) {
    const struct {
        const char* what;
        std::optional<qint64> idleSeconds;
        bool shown;
    } cases[] = {
        {"active just now", 0, true},
        {"idle exactly five minutes", 300, true},
        {"idle a second longer", 301, false},
        {"the host cannot tell", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new start for each case, so that neither a bubble nor an alarm is left from the one
        // before.
        start(m_dir.filePath(QString::fromUtf8(c.what)));
        shell().idleSeconds = c.idleSeconds;
        shell().setAlarm(kWater, kWaterCadenceMs);
        m_clock.advance(kWaterCadenceMs);
        EXPECT_EQ(shell().said.size(), c.shown ? 1 : 0);
        EXPECT_EQ(shell().alarmIn(kWater),
                  c.shown ? std::nullopt : std::optional<qint64>(kIdleRetryMs));
    }
}

TEST_F(WaterTest, AwayFromThePcTheReminderWaitsAndComesWithinThirtySecondsOfComingBack) {
    shell().setAlarm(kWater, kWaterCadenceMs);
    m_clock.advance(kWaterCadenceMs - 10 * kMinuteMs);
    // The user leaves now, ten minutes before the reminder, and is back 20 minutes later.
    const qint64 leftAt = m_clock.nowMs();
    const qint64 backAt = leftAt + 20 * kMinuteMs;
    int checks = 0;
    // Wraps the fixture's routing, copied into `route` before it is replaced. The idle time is
    // worked out anew at each alarm: seconds since leaving until `backAt`, then seconds since the
    // return.
    shell().dispatch = [&, route = shell().dispatch](const QString& id) {
        ++checks;
        const qint64 now = m_clock.nowMs();
        shell().idleSeconds = (now - (now < backAt ? leftAt : backAt)) / 1000;
        route(id);
    };
    // The reminder falls due 10 minutes after leaving, with 600 s idle, and is tried again every
    // 30 s. That makes 20 checks, the last at 19 min 30 s; stopping 1 ms before `backAt` leaves
    // out the one that falls on it.
    m_clock.advance(backAt - 1 - m_clock.nowMs());
    EXPECT_TRUE(shell().said.isEmpty()) << "no reminder while away";
    EXPECT_EQ(checks, 10 * kMinuteMs / kIdleRetryMs) << "checked every 30 s";

    m_clock.advance(kIdleRetryMs);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(lastSaid(), kReminder);
}

// However recent the last input, nobody is at a locked screen.
TEST_F(WaterTest, WhileTheSessionIsLockedTheReminderWaitsAsWhileIdle) {
    shell().locked = true;
    m_water->start();
    // The checks come at the full hour and at each of the five retries; the last falls on this
    // very moment, so a whole retry interval remains. The idle time is 0 throughout, so the lock
    // alone holds the reminder back.
    m_clock.advance(kWaterCadenceMs + 5 * kIdleRetryMs);
    EXPECT_TRUE(shell().said.isEmpty());
    EXPECT_EQ(shell().alarmIn(kWater), kIdleRetryMs);
    shell().locked = false;
    m_clock.advance(kIdleRetryMs);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(lastSaid(), kReminder);
}

TEST_F(WaterTest, TenMinutesLaterBringsTheSameReminderBackWithoutAGlass) {
    shell().setAlarm(kWater, kWaterCadenceMs);
    m_clock.advance(kWaterCadenceMs);
    shell().press(u"En 10 min"_s);
    EXPECT_EQ(shell().bubblesClosed, 1);
    EXPECT_EQ(shell().alarmIn(kWater), kWaterSnoozeMs);
    m_clock.advance(kWaterSnoozeMs);
    ASSERT_EQ(shell().said.size(), 2);
    EXPECT_EQ(lastSaid(), kReminder);
    EXPECT_EQ(shell().said[1].labels(), kAnswers);
    // Putting the reminder off logs no glass, so no XP is earned.
    EXPECT_EQ(storedXp(), 0);
}

// Eight glasses at 10 XP reach the cap of 80; the ninth adds to the count of glasses but not to
// the XP.
TEST_F(WaterTest, GlassesPastTheDaysCapAreLoggedAndConfirmedWithoutXp) {
    for (int glass = 1; glass <= 9; ++glass) {
        m_water->drinkWater();
        // Each glass is confirmed before the next is drunk, which keeps the bubbles in the order
        // of the glasses.
        ASSERT_TRUE(waitForSaid(glass));
        EXPECT_EQ(shell().alarmIn(kWater), kWaterCadenceMs);
        // Lets the alarm run down to 55 minutes, so the check in the next round shows that each
        // glass arms it afresh.
        m_clock.advance(5 * kMinuteMs);
    }
    for (int glass = 0; glass < 8; ++glass)
        EXPECT_EQ(shell().said[glass].text, u"¡Bien hecho! +10 XP 💧"_s) << glass + 1;
    EXPECT_EQ(lastSaid(), u"Anotado 💧 (ya llegaste al tope de XP de hoy)"_s);
    EXPECT_EQ(shell().said.last().voice,
              Voice(TextVoice{u"Anotado (ya llegaste al tope de XP de hoy)"_s}));
    EXPECT_EQ(storedXp(), 80);
    EXPECT_EQ(m_progress->today().water, 9);
}

// The hourly cycle must not end because one glass could not be written, and the user knows the
// glass waits to be written.
TEST_F(WaterTest, AGlassThatCannotBeLoggedStillArmsTheNextReminderAndSaysItIsKept) {
    // A folder where the database file should be: it cannot be opened.
    const QString blocked = m_dir.filePath(u"blocked"_s);
    QDir().mkpath(blocked + u"/asistente.db"_s);
    start(blocked + u"/settings.json"_s, blocked + u"/asistente.db"_s);

    // Must exist before the glass is drunk to catch the warning.
    LogCapture log;
    m_water->drinkWater();
    // Waits on the alarm, not on a bubble: this is what keeps the reminders coming after a failed
    // write.
    ASSERT_TRUE(waitUntil([&] { return shell().alarmIn(kWater).has_value(); }, 10'000));
    EXPECT_EQ(shell().alarmIn(kWater), kWaterCadenceMs);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(shell().said[0].text, u"No pude anotar el vaso. Lo intentaré más tarde."_s);
    EXPECT_FALSE(
        log.warnings().filter(u"chispin.routines: the glass could not be logged"_s).isEmpty())
        << log.warnings().join(u'\n').toStdString();
}

}  // namespace
