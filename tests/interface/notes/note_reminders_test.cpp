/*
 * Follows a note's reminder from the stored time to the written answer, on a clock the tests move
 * by hand. A check reads the notes and either arms the `notes` alarm or puts a reminder in the
 * bubble; pressing a label writes the outcome back to the note. Moving the clock and hearing from
 * the database are separate steps, so the tests advance or run to an alarm first, then wait for
 * the answers before they look at the bubble, the alarm or the note.
 */
#include "notes_rig.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMinute = 60'000;

QString reminderOf(const QString& text) {
    return u"⏰ No olvides: "_s + text;
}

}  // namespace

class NoteRemindersTest : public NotesRig {
protected:
    // Past the greeting's own bubble and the first check after start.
    void settle() {
        // Five seconds covers the first check, which comes 3 s after start. A note due within them
        // would leave its reminder in the bubble and fail the wait below.
        m_clock.advance(5'000);
        ASSERT_TRUE(waitUntil([&] { return bubbleText() == u"none"_s; }));
    }

    void press(const QString& label) {
        const auto& bubble = state().bubble();
        ASSERT_TRUE(bubble) << "no bubble";
        state().pressAction(bubble->id, label);
    }

    // Runs the clock to the `notes` alarm, then waits for its check to arm it again or to show a
    // reminder.
    void followNotesAlarm() {
        runToAlarm(u"notes"_s);
        // The result is dropped, so a timeout shows only in what the caller tests next.
        waitUntil([&] { return alarmIn(u"notes"_s) || bubbleText() != u"none"_s; }, 10'000);
    }

    // Waits for the check that follows an alarm or an answer to arm `notes` again, or cancel it.
    bool waitForNotesAlarm(bool armed) {
        return waitUntil([&] { return alarmIn(u"notes"_s).has_value() == armed; }, 10'000);
    }
};

TEST_F(NoteRemindersTest, AReminderThatPassedWhileClosedComesThreeSecondsAfterTheNextStart) {
    const qint64 id = addNote(u"Llamar a Ana"_s, u"personal"_s, m_clock.nowMs() + 10 * kMinute);
    // The core goes before the clock moves, so the reminder comes due with nothing running to show
    // it.
    m_core.reset();
    m_clock.advance(60 * kMinute);
    start();
    m_clock.advance(2'900);
    // Without this wait the empty list below could just mean that an answer was still on its way.
    ASSERT_TRUE(databaseAnsweredAll(core().database()));
    EXPECT_TRUE(m_shown.filter(u"No olvides"_s).isEmpty()) << "only the greeting before 3 s";
    m_clock.advance(5'000);

    ASSERT_TRUE(waitForBubble(reminderOf(u"Llamar a Ana"_s)));
    EXPECT_EQ(bubbleLabels(), (QStringList{u"Hecho ✓"_s, u"En 10 min"_s, u"Ok"_s}));
    EXPECT_TRUE(noteById(id).remindAt) << "delivered only once answered";
    EXPECT_FALSE(alarmIn(u"notes"_s));
    press(u"Ok"_s);
    EXPECT_TRUE(waitUntil([&] { return !noteById(id).remindAt; })) << "a reminder fires once";
}

// A check asked for while the reminder is on show (the clock jumped, the alarm came) reads the
// notes before the answer is written, and hears back after the answer.
TEST_F(NoteRemindersTest, AReminderAnsweredWhileACheckReadsTheNotesIsNotShownAgain) {
    const qint64 id = addNote(u"Llamar a Ana"_s, u"personal"_s, m_clock.nowMs() + kMinute);
    settle();
    m_clock.advance(kMinute);
    core().noteReminders().checkDueNotes();
    ASSERT_TRUE(waitForBubble(reminderOf(u"Llamar a Ana"_s)));
    ASSERT_TRUE(databaseAnsweredAll(core().database()));

    // This read is asked for before "Ok" is pressed, so it can still find the reminder set. The
    // wait after the press brings in both answers, and kNextQueuedMs then gives a wrongly queued
    // second bubble its turn to appear.
    core().noteReminders().checkDueNotes();
    press(u"Ok"_s);
    ASSERT_TRUE(databaseAnsweredAll(core().database()));
    m_clock.advance(ShellState::kNextQueuedMs);
    ASSERT_TRUE(databaseAnsweredAll(core().database()));
    EXPECT_EQ(m_shown.filter(u"No olvides"_s).size(), 1);
    EXPECT_EQ(bubbleText(), u"none"_s);
    EXPECT_FALSE(noteById(id).remindAt);
}

TEST_F(NoteRemindersTest, TwoNotesDueTogetherComeOneAfterTheOther) {
    // One shared time lets a single check find both notes: the first added is shown, the other
    // queues.
    const qint64 at = m_clock.nowMs() + 2 * kMinute;
    addNote(u"Primera"_s, u"trabajo"_s, at);
    addNote(u"Segunda"_s, u"estudio"_s, at);
    settle();
    ASSERT_TRUE(waitForNotesAlarm(true));
    runToAlarm(u"notes"_s);

    ASSERT_TRUE(waitForBubble(reminderOf(u"Primera"_s)));
    ASSERT_TRUE(waitUntil([&] { return state().queuedMessages() == 1; }));
    m_clock.advance(30 * kMinute);
    EXPECT_EQ(bubbleText(), reminderOf(u"Primera"_s)) << "it waits for its answer";
    press(u"Ok"_s);
    m_clock.advance(ShellState::kNextQueuedMs);
    EXPECT_EQ(bubbleText(), reminderOf(u"Segunda"_s));
}

TEST_F(NoteRemindersTest, AFarReminderArmsTheAlarmFiveMinutesAtATimeUntilItIsDue) {
    addNote(u"Reunión"_s, u"trabajo"_s, m_clock.nowMs() + 20 * kMinute);
    settle();
    QList<qint64> waits;
    // With the reminder at 20:00, checks at 0:05, 5:05, 10:05 and 15:05 leave 4:55 for the last
    // wait. Four rounds are enough; the limit of 10 ends the loop if the reminder never shows.
    for (int check = 0; check < 10 && bubbleText() == u"none"_s; ++check) {
        ASSERT_TRUE(waitForNotesAlarm(true));
        waits.append(*alarmIn(u"notes"_s));
        followNotesAlarm();
    }
    // First armed when the check after start answered, 5 s in; then every 5 min from there.
    EXPECT_EQ(waits, (QList<qint64>{5 * kMinute, 5 * kMinute, 5 * kMinute, 5 * kMinute - 5'000}));
    EXPECT_EQ(bubbleText(), reminderOf(u"Reunión"_s));
    EXPECT_TRUE(waitForNotesAlarm(false)) << "nothing waits any more";
}

TEST_F(NoteRemindersTest, EachAnswerToTheReminder) {
    struct Case {
        const char* label;
        bool done;
        bool comesBack;
    };
    const Case cases[] = {
        {"En 10 min", false, true}, {"Ok", false, false}, {"Hecho ✓", true, false}};
    for (const auto& [label, done, comesBack] : cases) {
        SCOPED_TRACE(label);
        const QString text = u"Nota "_s + QString::fromUtf8(label);
        const qint64 id = addNote(text, u"trabajo"_s, m_clock.nowMs() + kMinute);
        // No settle() here, so the check that arms the alarm is asked for directly.
        core().noteReminders().checkDueNotes();
        ASSERT_TRUE(waitForNotesAlarm(true));
        runToAlarm(u"notes"_s);
        ASSERT_TRUE(waitForBubble(reminderOf(text)));
        press(QString::fromUtf8(label));
        EXPECT_EQ(bubbleText(), u"none"_s);

        // Where `done` is false this can hold before the answer is written, so each branch below
        // waits again for its own sign of the write.
        ASSERT_TRUE(waitUntil([&] { return noteById(id).done == done; }, 10'000));
        if (comesBack) {
            ASSERT_TRUE(waitForNotesAlarm(true));
            EXPECT_EQ(alarmIn(u"notes"_s), 5 * kMinute);
            EXPECT_EQ(noteById(id).remindAt, m_clock.nowMs() + 10 * kMinute);
            // The new time is 10 minutes off and an alarm reaches 5 at most, so the first alarm
            // only arms another and the second shows the reminder.
            followNotesAlarm();
            EXPECT_EQ(bubbleText(), u"none"_s);
            ASSERT_TRUE(waitForNotesAlarm(true));
            followNotesAlarm();
            EXPECT_TRUE(waitForBubble(reminderOf(text))) << "10 minutes after the answer";
            press(u"Ok"_s);
        } else {
            // Short of the hourly water reminder.
            m_clock.advance(20 * kMinute);
            // Across the three cases the clock moves about 11, 21 and 21 minutes, 53 in all, so a
            // further case or a longer wait could reach the hourly reminder.
            ASSERT_TRUE(databaseAnsweredAll(core().database()));
            EXPECT_EQ(bubbleText(), u"none"_s);
            EXPECT_EQ(noteById(id).remindAt, std::nullopt);
        }
        // Lets the pause between bubbles pass before the next case expects its own.
        m_clock.advance(ShellState::kNextQueuedMs);
    }
}
