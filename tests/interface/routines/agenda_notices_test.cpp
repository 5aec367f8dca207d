/*
 * Checks when AgendaNotices speaks of events and due tasks, with the fake shell recording bubbles
 * and alarms. An agenda goes in through scheduleEventNotices or noticeTasksDue; advancing the
 * manual clock then fires the alarms, which the fixture's dispatch hands to announceEvent. That
 * call gets an id alone and finds the event in shell().agenda, so a test sets this mirror before
 * it expects an event bubble. The clock runs on through a restart, while the new shell starts with
 * no bubbles.
 */
#include "routines_rig.h"

#include "companion/day_key.h"

using namespace Qt::StringLiterals;

namespace {

// The last field, false, marks the event as not all-day; all-day events are written out in full
// with true.
AgendaEvent timed(const QString& id, const QString& title, qint64 start) {
    return {id, title, start, false};
}

using AgendaNoticesTest = RoutinesTest;

TEST_F(AgendaNoticesTest, TimedEventsAreAnnouncedTenMinutesAheadAndOnlyOnce) {
    const qint64 now = kMorning;
    const qint64 midnight = QDateTime(QDate(2025, 3, 9), QTime(0, 0)).toMSecsSinceEpoch();
    Agenda agenda;
    // One event for each outcome: begun a minute ago and all-day ones stay silent, 4 minutes ahead
    // is inside the ten-minute window and is said at once, 30 minutes ahead gets an alarm.
    // "allday-ahead" starts in 5 minutes, so its all-day flag alone keeps it silent.
    agenda.events = {
        {u"allday"_s, u"Cumpleaños"_s, midnight, true},
        timed(u"begun"_s, u"Café"_s, now - kMinuteMs),
        timed(u"soon"_s, u"Dentista"_s, now + 4 * kMinuteMs),
        timed(u"later"_s, u"Reunión"_s, now + 30 * kMinuteMs),
        {u"allday-ahead"_s, u"Viaje"_s, now + 5 * kMinuteMs, true},
    };
    shell().agenda = agenda;
    m_notices->scheduleEventNotices(agenda);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(lastSaid(), u"En 4 min: Dentista 📅"_s);
    EXPECT_EQ(shell().said[0].voice, Voice(PhraseVoice{u"eventSoon"_s}));
    EXPECT_EQ(shell().armedAlarms(), QStringList{u"event:later"_s});
    // 30 minutes ahead less the 10 of notice leaves 20.
    EXPECT_EQ(shell().alarmIn(u"event:later"_s), 20 * kMinuteMs);

    // Read again 5 minutes later, with the meeting moved 20 minutes on.
    m_clock.advance(5 * kMinuteMs);
    // The meeting is now at 10:50 and the clock at 10:05: 45 minutes ahead, less 10, puts the
    // alarm 35 minutes away. Scheduling the same id again must replace the old alarm, which had 15
    // minutes left.
    agenda.events[3].start += 20 * kMinuteMs;
    shell().agenda = agenda;
    m_notices->scheduleEventNotices(agenda);
    EXPECT_EQ(shell().said.size(), 1) << "the dentist is not announced again";
    EXPECT_EQ(shell().alarmIn(u"event:later"_s), 35 * kMinuteMs);

    m_clock.advance(35 * kMinuteMs);
    ASSERT_EQ(shell().said.size(), 2);
    EXPECT_EQ(lastSaid(), u"En 10 min: Reunión 📅"_s);

    m_notices->scheduleEventNotices(agenda);
    // Called directly, as a stray alarm would, to show that announceEvent itself also refuses an
    // event already announced.
    m_notices->announceEvent(u"later"_s);
    EXPECT_EQ(shell().said.size(), 2);
}

// Half a minute rounds up: 150'000 ms is 2.5 minutes and gives 3, one millisecond less gives 2.
// 20'000 ms would round to 0 and is raised to 1.
TEST_F(AgendaNoticesTest, TheMinutesAreRoundedAndNeverZero) {
    const struct {
        qint64 msAhead;
        const char* said;
    } cases[] = {
        {90'000, "En 2 min: Llamada 📅"},  {150'000, "En 3 min: Llamada 📅"},
        {149'999, "En 2 min: Llamada 📅"}, {20'000, "En 1 min: Llamada 📅"},
        {0, "En 1 min: Llamada 📅"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msAhead);
        // The cases share the id "call", so each needs a fresh start in its own folder; otherwise
        // the second would count as already announced.
        start(m_dir.filePath(QString::number(c.msAhead)));
        const QString id = u"call"_s;
        shell().agenda = Agenda{{timed(id, u"Llamada"_s, m_clock.nowMs() + c.msAhead)}, {}, 0, 0, {}};
        m_notices->announceEvent(id);
        ASSERT_EQ(shell().said.size(), 1);
        EXPECT_EQ(lastSaid(), QString::fromUtf8(c.said));
    }
}

TEST_F(AgendaNoticesTest, AnEventNoLongerInTheAgendaIsNotAnnounced) {
    m_notices->scheduleEventNotices(
        Agenda{{timed(u"gone"_s, u"Clase"_s, m_clock.nowMs() + 30 * kMinuteMs)}, {}, 0, 0, {}});
    shell().agenda.reset();  // disconnected meanwhile
    // 30 minutes less 10: the alarm fires here, while the shell has no agenda at all.
    m_clock.advance(20 * kMinuteMs);
    shell().agenda = Agenda{{timed(u"other"_s, u"Otra"_s, m_clock.nowMs() + kMinuteMs)}, {}, 0, 0, {}};
    // The second way to be gone: there is an agenda again, but without this id. The alarm has
    // already fired, so the call is made by hand.
    m_notices->announceEvent(u"gone"_s);
    EXPECT_TRUE(shell().said.isEmpty());
}

TEST_F(AgendaNoticesTest, TasksDueAreMentionedOnceADayEvenAcrossRestarts) {
    const QString today = dayKey(m_clock.nowMs());
    Agenda agenda;
    agenda.tasks = {
        {u"1"_s, u"Informe"_s, shiftDay(today, -1)},
        {u"2"_s, u"Compra"_s, today},
        {u"3"_s, u"Regalo"_s, shiftDay(today, 1)},
    };
    // Overdue and due today count, tomorrow does not: 2 of the 3 tasks.
    m_notices->noticeTasksDue(agenda);
    // The day is stored at the read, before the bubble appears, so another read during the delay
    // already finds it.
    EXPECT_EQ(settings().readSetting(SettingKeys::tasksNoticeDay), today);
    m_clock.advance(kTasksNoticeDelayMs - 1);
    EXPECT_TRUE(shell().said.isEmpty()) << "6 s after the read";
    m_clock.advance(1);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(lastSaid(), u"Tienes 2 tareas para hoy 📋"_s);

    // The next agenda reads of the day, one after a restart.
    m_clock.advance(30 * kMinuteMs);
    m_notices->noticeTasksDue(agenda);
    m_clock.advance(kTasksNoticeDelayMs);
    EXPECT_EQ(shell().said.size(), 1);
    restart();
    m_notices->noticeTasksDue(agenda);
    m_clock.advance(kTasksNoticeDelayMs);
    // The restarted shell has an empty list, so a bubble here could only be a second notice; the
    // day kept in the settings file prevents it.
    EXPECT_TRUE(shell().said.isEmpty());

    // The next morning one of them is still due, another comes due tomorrow.
    m_clock.advance(24 * 60 * kMinuteMs);
    agenda.tasks = {{u"3"_s, u"Regalo"_s, shiftDay(today, 1)},
                    {u"4"_s, u"Banco"_s, shiftDay(today, 2)}};
    // A day later, "Regalo" has come due and "Banco" is due tomorrow, so the count is 1 and the
    // text takes the singular.
    m_notices->noticeTasksDue(agenda);
    m_clock.advance(kTasksNoticeDelayMs);
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(lastSaid(), u"Tienes 1 tarea para hoy 📋"_s);
}

// A sleep from 10:00 to 10:40 (the wall clock ahead, the steady clock still): the alarms of the
// steady clock would come 40 minutes late.
TEST_F(AgendaNoticesTest, AfterASleepOnlyEventsNotBegunAreAnnouncedAndTheRestWaitOnTheWallClock) {
    const qint64 now = m_clock.nowMs();
    Agenda agenda;
    agenda.events = {
        timed(u"begun"_s, u"Café"_s, now + 30 * kMinuteMs),
        timed(u"soon"_s, u"Dentista"_s, now + 45 * kMinuteMs),
        timed(u"later"_s, u"Reunión"_s, now + 2 * 60 * kMinuteMs),
    };
    shell().agenda = agenda;
    m_notices->scheduleEventNotices(agenda);
    ASSERT_TRUE(shell().said.isEmpty());

    // The wall clock now says 10:40: "begun" started at 10:30, "soon" is 5 minutes off, "later"
    // 80.
    m_clock.jumpWall(40 * kMinuteMs);
    m_notices->followClock();
    ASSERT_EQ(shell().said.size(), 1);
    EXPECT_EQ(lastSaid(), u"En 5 min: Dentista 📅"_s);
    // Armed anew from the wall clock: 80 minutes less 10. The alarm set before the sleep still had
    // 110 to go.
    EXPECT_EQ(shell().alarmIn(u"event:later"_s), 70 * kMinuteMs);
    // The late alarms of the steady clock find nothing more to say.
    m_clock.advance(35 * kMinuteMs);
    EXPECT_EQ(shell().said.size(), 1);
    m_clock.advance(35 * kMinuteMs);
    ASSERT_EQ(shell().said.size(), 2);
    EXPECT_EQ(lastSaid(), u"En 10 min: Reunión 📅"_s);
}

// After midnight the notice is given; the clock is then set back to the evening before.
TEST_F(AgendaNoticesTest, AClockSetBackADayBringsNoSecondTasksNotice) {
    const QString today = dayKey(m_clock.nowMs());
    const Agenda agenda{{}, {{u"1"_s, u"Informe"_s, today}}, 0, 0, {}};
    m_notices->noticeTasksDue(agenda);
    m_clock.advance(kTasksNoticeDelayMs);
    ASSERT_EQ(shell().said.size(), 1);
    m_clock.jumpWall(-24 * 60 * kMinuteMs);
    m_notices->noticeTasksDue(agenda);
    m_clock.advance(kTasksNoticeDelayMs);
    EXPECT_EQ(shell().said.size(), 1);
    // The later day must stay stored. Were it replaced by the day before, the notice could come
    // again once the clock reaches this day a second time.
    EXPECT_EQ(settings().readSetting(SettingKeys::tasksNoticeDay), today);
}

// A read that finds nothing due must not use up the day's one notice, or a task that turns up in a
// later read would go unmentioned.
TEST_F(AgendaNoticesTest, NothingIsSaidOrRememberedWithoutTasksDue) {
    const QString today = dayKey(m_clock.nowMs());
    m_notices->noticeTasksDue(Agenda{{}, {{u"1"_s, u"Regalo"_s, shiftDay(today, 1)}}, 0, 0, {}});
    m_clock.advance(kTasksNoticeDelayMs);
    EXPECT_TRUE(shell().said.isEmpty());
    EXPECT_EQ(settings().readSetting(SettingKeys::tasksNoticeDay), u""_s);
}

}  // namespace
