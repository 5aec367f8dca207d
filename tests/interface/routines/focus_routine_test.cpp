/*
 * Runs focus blocks through the routine on a manual clock, from start to finish, cancel or
 * restore. Advancing the clock fires the fake shell's alarm, which the rig routes to finishFocus.
 * The XP and the closing bubble follow later through the database, so those checks wait. Restart
 * tests build every object anew on the same files while the clock runs on, so a block survives
 * only through what the settings hold.
 */
#include "routines_rig.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kFocus = kFocusAlarm.toString();
constexpr qint64 kYearMs = 365 * 24 * 60 * kMinuteMs;

// The form in which a block is stored. `endsAt` is a point in time, not a time left, so the
// minutes spent closed count towards the block.
QJsonObject stored(qint64 minutes, qint64 endsAt) {
    return {{u"minutes"_s, minutes}, {u"endsAt"_s, endsAt}};
}

// Seconds round up, so 61,200 ms is 61.2 s and shows as 1:02, and the last millisecond still shows
// 0:01. The result is held between 0:00 and the block's own length.
TEST(FocusCountdownTest, ShowsMinutesAndSecondsRoundedUpNeverMoreThanTheBlock) {
    const qint64 now = kMorning;
    const struct {
        qint64 minutes;
        qint64 msLeft;
        const char* shown;
    } cases[] = {
        {5, 5 * kMinuteMs, "5:00"},
        {5, 61'200, "1:02"},
        {5, 60'000, "1:00"},
        {5, 59'001, "1:00"},
        {5, 1, "0:01"},
        {5, 0, "0:00"},
        {5, -5'000, "0:00"},
        {30, 30 * kMinuteMs, "30:00"},
        {10, 9 * kMinuteMs + 5'000, "9:05"},
        // The clock was set back: the end seems further away than the block lasts.
        {10, 3 * 60 * kMinuteMs, "10:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(focusCountdown(FocusBlock{c.minutes, now + c.msLeft}, now),
                  QString::fromUtf8(c.shown))
            << c.minutes << " min, " << c.msLeft << " ms left";
    }
}

using FocusTest = RoutinesTest;

TEST_F(FocusTest, AFinishedBlockEarnsAnXpPerMinuteAndSaysSo) {
    m_focus->startFocus(7);
    EXPECT_EQ(m_focus->block(), std::nullopt) << "only 5, 10, 20 or 30 minutes";

    m_focus->startFocus(5);
    const FocusBlock block{5, kMorning + 5 * kMinuteMs};
    EXPECT_EQ(m_focus->block(), block);
    EXPECT_EQ(settings().readSetting(SettingKeys::focus), stored(5, block.endsAt));
    EXPECT_EQ(shell().alarmIn(kFocus), 5 * kMinuteMs);
    EXPECT_EQ(focusCountdown(*m_focus->block(), m_clock.nowMs()), u"5:00"_s);
    // One each, although startFocus was called twice: the refused 7 minutes closed no view and
    // settled no animation.
    EXPECT_EQ(shell().viewsClosed, 1);
    EXPECT_EQ(shell().settled, 1);
    EXPECT_EQ(shell().spoken, QList<Voice>{TextVoice{u"¡A concentrarse!"_s}}) << "spoken only";
    EXPECT_TRUE(shell().said.isEmpty());

    // The alarm fires inside advance(). The running block is gone at once, while the stored one
    // stays until the database has answered.
    m_clock.advance(5 * kMinuteMs);
    EXPECT_EQ(m_focus->block(), std::nullopt);
    EXPECT_FALSE(settings().readSetting(SettingKeys::focus).isNull())
        << "kept until its XP is written";
    EXPECT_TRUE(waitUntil([&] { return settings().readSetting(SettingKeys::focus).isNull(); }));
    EXPECT_EQ(shell().settled, 2);
    // Also fails when more bubbles than this came, so the block is announced once.
    ASSERT_TRUE(waitForSaid(1));
    EXPECT_EQ(lastSaid(), u"¡Terminaste 5 min de foco! +5 XP ⏱️"_s);
    EXPECT_EQ(storedXp(), 5);
}

TEST_F(FocusTest, ACancelledBlockEarnsNothingAndSaysNothing) {
    m_focus->startFocus(10);
    m_clock.advance(3 * kMinuteMs);
    m_focus->cancelFocus();
    EXPECT_EQ(m_focus->block(), std::nullopt);
    EXPECT_TRUE(settings().readSetting(SettingKeys::focus).isNull());
    EXPECT_EQ(shell().cancelled, QStringList{kFocus});
    EXPECT_EQ(shell().alarmIn(kFocus), std::nullopt);
    // Once for the start and once for the cancel.
    EXPECT_EQ(shell().settled, 2);

    // Finds no block running and so must earn nothing.
    m_focus->finishFocus();  // a late alarm
    m_clock.advance(10 * kMinuteMs);
    // Lets the database finish what it was asked first; otherwise an XP entry still under way
    // could be missed by the checks below.
    ASSERT_TRUE(databaseAnsweredAll(*m_db));
    EXPECT_TRUE(shell().said.isEmpty());
    EXPECT_EQ(storedXp(), 0);
}

TEST_F(FocusTest, ABlockRunsOnAfterARestartWithItsTimeLeft) {
    m_focus->startFocus(30);
    m_clock.advance(10 * kMinuteMs);
    restart();
    m_focus->restoreFocus();
    ASSERT_NE(m_focus->block(), std::nullopt);
    // 30 minutes less the 10 that passed before the restart.
    EXPECT_EQ(focusCountdown(*m_focus->block(), m_clock.nowMs()), u"20:00"_s);
    EXPECT_EQ(shell().alarmIn(kFocus), 20 * kMinuteMs);
    // The restart made a new shell with its counts at zero, so this one comes from restoreFocus
    // alone.
    EXPECT_EQ(shell().settled, 1) << "the mascot goes back to its focus pose";

    m_clock.advance(20 * kMinuteMs);
    ASSERT_TRUE(waitForSaid(1));
    EXPECT_EQ(lastSaid(), u"¡Terminaste 30 min de foco! +30 XP ⏱️"_s);
    EXPECT_EQ(storedXp(), 30);
}

TEST_F(FocusTest, ABlockThatEndedWhileTheProgramWasClosedFinishesAtStartWithItsFullXp) {
    m_focus->startFocus(30);
    m_clock.advance(10 * kMinuteMs);
    restart();  // the program is closed: nothing of it runs until it is opened again
    // restoreFocus was not called after the first restart, so no alarm is armed and nothing fires
    // here. The clock ends at 130 minutes, 100 past the end of the block, and the XP is still 30
    // because it follows the block's length, not the time gone by.
    m_clock.advance(2 * 60 * kMinuteMs);
    restart();
    m_focus->restoreFocus();
    EXPECT_EQ(m_focus->block(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return settings().readSetting(SettingKeys::focus).isNull(); }));
    EXPECT_EQ(shell().alarmIn(kFocus), std::nullopt);
    ASSERT_TRUE(waitForSaid(1));
    EXPECT_EQ(lastSaid(), u"¡Terminaste 30 min de foco! +30 XP ⏱️"_s);
    EXPECT_EQ(storedXp(), 30);
}

TEST_F(FocusTest, AStoredBlockOfNoUseIsNoBlockAndOneTooFarAheadIsBroughtBack) {
    const qint64 now = kMorning;
    const struct {
        const char* what;
        QJsonValue value;
        // None where the stored value is refused: a length not on offer, minutes that are text or
        // a fraction, or no end. An end further off than the block lasts is corrected instead:
        // three years ahead becomes 5 minutes from now.
        std::optional<FocusBlock> restored;
    } cases[] = {
        {"nothing", QJsonValue::Null, std::nullopt},
        {"text", u"5 min"_s, std::nullopt},
        {"7 minutes", stored(7, now + 7 * kMinuteMs), std::nullopt},
        {"minutes as text", QJsonObject{{u"minutes"_s, u"5"_s}, {u"endsAt"_s, now}}, std::nullopt},
        {"minutes with a fraction", QJsonObject{{u"minutes"_s, 5.5}, {u"endsAt"_s, now}},
         std::nullopt},
        {"no end", QJsonObject{{u"minutes"_s, 5}}, std::nullopt},
        {"an end years ahead", stored(5, now + 3 * kYearMs), FocusBlock{5, now + 5 * kMinuteMs}},
        {"an end within the block", stored(20, now + kMinuteMs), FocusBlock{20, now + kMinuteMs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, so no block or setting is left over from the one
        // before.
        start(m_dir.filePath(QString::fromUtf8(c.what)));
        settings().writeSetting(SettingKeys::focus, c.value);
        // Started again on the same files, so that the routine meets the value as it comes back
        // from disk.
        start(m_dir.filePath(QString::fromUtf8(c.what)));
        m_focus->restoreFocus();
        EXPECT_EQ(m_focus->block(), c.restored);
        if (c.restored) {
            EXPECT_EQ(shell().alarmIn(kFocus), c.restored->endsAt - now);
            // The corrected end has to be written back too. If the far one stayed in the file,
            // each restart would grant the full length again.
            EXPECT_EQ(settings().readSetting(SettingKeys::focus),
                      stored(c.restored->minutes, c.restored->endsAt))
                << "kept as it runs, so it ends at last";
        } else {
            EXPECT_EQ(shell().armedAlarms(), QStringList());
        }
    }
}

}  // namespace
