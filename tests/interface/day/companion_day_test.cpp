/*
 * Plays a whole day against one companion core on a manual clock: water reminders, two focus
 * blocks, an evolution and two restarts on the same files. Each step builds on the XP, alarms and
 * open bubbles left by the one before, so the order of the steps is part of the test. Alarms fire
 * when the clock is advanced, while database answers arrive on their own and are waited for. The
 * spoken lines pile up across restarts and are compared as one list near the end.
 */
#include "companion_rig.h"

#include "companion/routine_timings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The rig keys its pending alarms by text, so alarmIn() and runToAlarm() take the ids in this
// form.
const QString kWater = kWaterAlarm.toString();
const QString kFocus = kFocusAlarm.toString();

const QString kGreeting = u"¡Hola, Entrenador!"_s;
// Bubble and voice get separate texts: here the spoken one only lacks the emoji, while a
// confirmation that carries an XP amount is spoken as a different, fixed sentence.
const QString kReminder = u"¡Hora de beber agua, Entrenador! 💧"_s;
const QString kReminderSpoken = u"¡Hora de beber agua, Entrenador!"_s;
const QString kWellDone = u"¡Bien hecho! +10 XP 💧"_s;
const QString kWellDoneSpoken = u"¡Bien hecho! Sigue así."_s;
const QString kCapped = u"Anotado 💧 (ya llegaste al tope de XP de hoy)"_s;
const QString kCappedSpoken = u"Anotado (ya llegaste al tope de XP de hoy)"_s;
const QString kFocusStartSpoken = u"¡A concentrarse!"_s;
const QString kFocusDoneSpoken = u"¡Bloque de foco terminado! Buen trabajo."_s;
const QString kEvolved = u"¡Chispín evolucionó a Chispardo!"_s;
const QString kEvolvedSpoken = u"¡Evolucioné! Ahora soy Chispardo."_s;

QString focusDone(qint64 minutes) {
    // One arg() call fills both %1 markers, as a block earns one XP per minute: focusDone(20)
    // reads "20 min" and "+20 XP".
    return u"¡Terminaste %1 min de foco! +%1 XP ⏱️"_s.arg(minutes);
}

}  // namespace

class CompanionDayTest : public CompanionRig {
protected:
    // Answers whichever bubble is open now, by its id. The assertion guards the dereference but
    // leaves only this helper, so a caller goes on after a failure.
    void press(const QString& label) {
        ASSERT_TRUE(state().bubble());
        state().pressAction(state().bubble()->id, label);
    }

    // The water reminder on show, as the user at the PC sees and hears it.
    void expectReminder() {
        // The last() below needs at least one spoken line; the greeting from start() provides it.
        EXPECT_EQ(bubbleText(), kReminder);
        EXPECT_EQ(bubbleLabels(), (QStringList{u"Ya bebí"_s, u"En 10 min"_s}));
        EXPECT_EQ(m_voice.spoken.last(), kReminderSpoken);
        EXPECT_EQ(alarmIn(kWater), std::nullopt) << "no reminder while one waits for its answer";
    }

    // "Ya bebí" on the reminder: the glass is logged, confirmed, and the next one comes in an
    // hour. The confirmation closes itself.
    void drink(const QString& confirmation, const QString& spoken, qint64 xpAfter) {
        press(u"Ya bebí"_s);
        // Logging the glass goes through the database, so the confirmation is waited for. The
        // manual clock stands still meanwhile, which is why the new alarm can be compared with the
        // full cadence below.
        ASSERT_TRUE(waitForBubble(confirmation)) << "on show: " << bubbleText().toStdString();
        EXPECT_TRUE(bubbleLabels().isEmpty());
        EXPECT_EQ(m_voice.spoken.last(), spoken);
        EXPECT_EQ(core().progress().xp(), xpAfter);
        EXPECT_EQ(alarmIn(kWater), kWaterCadenceMs);
        m_clock.advance(ShellState::kBubbleCloseMs);
        EXPECT_EQ(bubbleText(), u"none"_s);
    }

    // Today's stats as the database holds them now.
    TodayStats readToday() {
        // Stays empty until the callback runs, which tells "no answer yet" apart from an answer
        // that is an error.
        std::optional<DbResult<TodayStats>> answer;
        core().progress().todayStats(
            m_core.get(), [&answer](const DbResult<TodayStats>& read) { answer = read; });
        EXPECT_TRUE(waitUntil([&answer] { return answer.has_value(); }));
        EXPECT_TRUE(answer && !answer->isError());
        // A failed read gives -1 in each field. Zeros would equal the empty day expected after the
        // first start and hide the failure.
        return answer && !answer->isError() ? answer->value() : TodayStats{-1, -1, -1};
    }

    // What the user hears of an hourly reminder answered at once with "Ya bebí".
    static QStringList glassHeard(int glass) {
        // Glass 8 is the last one praised, at 8 × 10 = 80 XP; glass 9 gets the capped line.
        return {kReminderSpoken, glass <= 8 ? kWellDoneSpoken : kCappedSpoken};
    }
};

TEST_F(CompanionDayTest, ADayOfWaterAndFocusEvolvesTheMascotAndRestartsKeepWhatWasEarned) {
    {
        // The inner scope ends this store before start() opens another on the same file.
        SettingsStore stored(m_dir.filePath(u"settings.json"_s));
        ASSERT_TRUE(stored.writeSetting(SettingKeys::alwaysOnTop, false));
        ASSERT_TRUE(stored.writeSetting(SettingKeys::keepAwake, false));
    }
    start();
    // The two stored values come back as host commands; the fullscreen setting was not written, so
    // its default shows.
    EXPECT_EQ(m_windowCommands,
              (QStringList{u"set_always_on_top=false"_s, u"set_hide_on_fullscreen=true"_s,
                           u"set_keep_awake=false"_s}));
    EXPECT_EQ(bubbleText(), kGreeting);
    EXPECT_EQ(m_voice.spoken, QStringList{kGreeting}) << "no cloud voice: the system voice speaks";
    EXPECT_EQ(animationName(), u"talk"_s);
    EXPECT_EQ(alarmIn(kWater), kWaterCadenceMs);
    EXPECT_EQ(alarmIn(kFocus), std::nullopt);
    EXPECT_EQ(readToday(), TodayStats{});
    EXPECT_EQ(core().species(), u"fantel"_s);
    m_clock.advance(ShellState::kBubbleCloseMs);
    EXPECT_EQ(bubbleText(), u"none"_s);
    EXPECT_EQ(animationName(), u"idle"_s);

    // 9:00, the user is away: the reminder waits in 30 s steps, silent, until they come back.
    m_idleSeconds = 20 * 60;
    for (int check = 0; check < 3; ++check) {
        runToAlarm(kWater);
        EXPECT_EQ(bubbleText(), u"none"_s);
        EXPECT_EQ(alarmIn(kWater), kIdleRetryMs);
    }
    // Only the greeting has been spoken so far.
    EXPECT_EQ(m_voice.spoken.size(), 1);
    m_idleSeconds = 12;
    runToAlarm(kWater);
    expectReminder();
    ASSERT_NO_FATAL_FAILURE(drink(kWellDone, kWellDoneSpoken, 10));

    // The second reminder is put off ten minutes once.
    runToAlarm(kWater);
    expectReminder();
    // Putting it off closes the bubble without logging a glass: the next drink ends at 20 XP, not
    // 30.
    press(u"En 10 min"_s);
    EXPECT_EQ(bubbleText(), u"none"_s);
    EXPECT_EQ(alarmIn(kWater), kWaterSnoozeMs);
    runToAlarm(kWater);
    expectReminder();
    ASSERT_NO_FATAL_FAILURE(drink(kWellDone, kWellDoneSpoken, 20));

    // Hourly up to the day's cap and past it: the ninth glass counts but earns nothing.
    for (int glass = 3; glass <= 9; ++glass) {
        SCOPED_TRACE(glass);
        runToAlarm(kWater);
        expectReminder();
        ASSERT_NO_FATAL_FAILURE(drink(glass <= 8 ? kWellDone : kCapped,
                                      glass <= 8 ? kWellDoneSpoken : kCappedSpoken,
                                      std::min(glass, 8) * 10));
    }
    EXPECT_EQ(readToday(), (TodayStats{9, 0, 80}));
    EXPECT_EQ(core().species(), u"fantel"_s);

    // A block of 20 min lifts the XP to 100, the threshold of the second stage.
    core().focus().startFocus(20);
    EXPECT_EQ(state().focusBlock(), (FocusBlock{20, m_clock.nowMs() + 20 * kMinuteMs}));
    EXPECT_EQ(alarmIn(kFocus), 20 * kMinuteMs);
    EXPECT_EQ(animationName(), u"focus"_s);
    EXPECT_EQ(bubbleText(), u"none"_s) << "the start is only spoken";
    EXPECT_EQ(m_voice.spoken.last(), kFocusStartSpoken);
    // Cleared so that both lists hold only what the end of this block causes.
    m_animations.clear();
    m_shown.clear();
    runToAlarm(kFocus);
    EXPECT_EQ(state().focusBlock(), std::nullopt);
    ASSERT_TRUE(waitForBubble(focusDone(20)));
    EXPECT_EQ(core().progress().xp(), 100);
    EXPECT_EQ(m_animations, (QStringList{u"idle"_s, u"evolve"_s}))
        << "the bubble shown while evolving does not make the mascot talk";
    EXPECT_EQ(core().species(), u"fantel"_s) << "the stage switches once `evolve` has played";

    // Ends the forward `evolve`. The species changes and is stored at this point, and the reversed
    // animation is requested with an end callback of its own. The clock moves just 600 ms, so the
    // focus bubble is still open.
    ASSERT_NO_FATAL_FAILURE(endPlayingAnimation());
    EXPECT_EQ(core().species(), u"umbrel"_s);
    EXPECT_EQ(settings().readSetting(SettingKeys::species), QJsonValue(u"umbrel"_s));
    EXPECT_EQ(m_animations.last(), u"evolve reversed"_s);
    EXPECT_EQ(bubbleText(), focusDone(20)) << "the evolution is announced after it has played";
    EXPECT_NE(m_voice.spoken.last(), kEvolvedSpoken);

    // Ends the reversed half; only now does the announcement replace the focus bubble and get
    // spoken.
    ASSERT_NO_FATAL_FAILURE(endPlayingAnimation());
    EXPECT_EQ(bubbleText(), kEvolved);
    EXPECT_EQ(m_voice.spoken.last(), kEvolvedSpoken);
    EXPECT_EQ(m_animations, (QStringList{u"idle"_s, u"evolve"_s, u"evolve reversed"_s, u"talk"_s}));
    EXPECT_EQ(m_shown, (QStringList{focusDone(20), kEvolved}));
    m_clock.advance(ShellState::kBubbleCloseMs);
    EXPECT_EQ(animationName(), u"idle"_s);

    // A block of 30 min outlives a restart halfway through.
    core().focus().startFocus(30);
    // Taken before the clock moves, so that the expected end matches the block's to the
    // millisecond.
    const FocusBlock block{30, m_clock.nowMs() + 30 * kMinuteMs};
    // No water reminder falls in between: the 20 minutes of the first block and these 15 stay
    // below the hour.
    m_clock.advance(15 * kMinuteMs);
    start();
    EXPECT_EQ(core().focus().block(), block);
    EXPECT_EQ(state().focusBlock(), block);
    EXPECT_EQ(alarmIn(kFocus), 15 * kMinuteMs);
    EXPECT_EQ(alarmIn(kWater), kWaterCadenceMs) << "a new process, a new first reminder";
    EXPECT_EQ(bubbleText(), kGreeting);
    EXPECT_EQ(core().species(), u"umbrel"_s);
    // With a block running, the greeting's `talk` gives way to `focus` instead of `idle`.
    m_clock.advance(ShellState::kTalkMs);
    EXPECT_EQ(animationName(), u"focus"_s);
    runToAlarm(kFocus);
    ASSERT_TRUE(waitForBubble(focusDone(30)));
    EXPECT_EQ(state().focusBlock(), std::nullopt);
    EXPECT_EQ(m_playing, nullptr) << "no second evolution within the stage";
    m_clock.advance(ShellState::kBubbleCloseMs);
    EXPECT_EQ(animationName(), u"idle"_s);

    EXPECT_EQ(core().progress().xp(), 130);
    EXPECT_EQ(core().species(), u"umbrel"_s);
    // Nine glasses, 20 + 30 minutes of focus, and 80 + 50 XP.
    EXPECT_EQ(readToday(), (TodayStats{9, 50, 130}));
    // The first glass took one reminder and the second took two, because it was put off. The
    // second greeting, between the last focus start and its end, comes from the restart in
    // mid-block.
    QStringList heard{kGreeting,       kReminderSpoken, kWellDoneSpoken,
                      kReminderSpoken, kReminderSpoken, kWellDoneSpoken};
    for (int glass = 3; glass <= 9; ++glass)
        heard += glassHeard(glass);
    heard += {kFocusStartSpoken, kFocusDoneSpoken, kEvolvedSpoken,
              kFocusStartSpoken, kGreeting,        kFocusDoneSpoken};
    EXPECT_EQ(m_voice.spoken, heard);

    // The evening's restart finds the day as it was left.
    m_animations.clear();
    start();
    // The stored XP arrives from the database after the start. Waiting for it gives the check for
    // an unwanted evolution something to catch.
    ASSERT_TRUE(waitUntil([this] { return core().progress().xp() == 130; }));
    EXPECT_EQ(readToday(), (TodayStats{9, 50, 130}));
    EXPECT_EQ(core().species(), u"umbrel"_s);
    EXPECT_EQ(state().focusBlock(), std::nullopt);
    EXPECT_EQ(alarmIn(kFocus), std::nullopt);
    EXPECT_FALSE(m_animations.contains(u"evolve"_s)) << "a stage found at start is no evolution";
}
