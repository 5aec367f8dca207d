/*
 * Drives the shell's speech bubbles on a manual clock, checking what is shown and spoken, and
 * when. A plain message closes by itself after 5 s and gives way to a newer one, while a bubble
 * with actions stays until answered and makes later messages queue. When a bubble goes, the next
 * in the queue follows 400 ms later; a full-screen program or a locked session holds the queue
 * back, and its end releases the first message at once. Most limits are tested from both sides,
 * one millisecond before and then on the limit. The last tests cover the talk animation that a
 * bubble sets off.
 */
#include "shell_fixture.h"

namespace {

using namespace Qt::Literals::StringLiterals;

class ShellBubblesTest : public ShellFixture {
protected:
    // Says `text` aloud with the same words.
    void sayAloud(const QString& text, QList<BubbleAction> actions = {}) {
        m_shell.say(text, TextVoice{text}, std::move(actions));
    }
    // A reminder whose one action, like every action, closes the bubble.
    QList<BubbleAction> okAction() {
        // The bubble is not named, so this closes whichever one is on show when the action runs.
        return {{QStringLiteral("Ok"), [this] { m_shell.closeBubble(); }}};
    }
};

TEST_F(ShellBubblesTest, ASecondPlainMessageReplacesTheFirstAndClosesFiveSecondsAfterItself) {
    sayAloud(QStringLiteral("uno"));
    EXPECT_EQ(m_shell.bubble()->id, 1u);
    m_clock.advance(1'000);
    sayAloud(QStringLiteral("dos"));
    EXPECT_EQ(m_shell.bubble()->id, 2u);
    EXPECT_EQ(shownText(), QStringLiteral("dos"));

    // This is 5,999 ms from the start. The first message's close fell due at 5,000 and must not
    // take the second away, whose own is due at 6,000.
    m_clock.advance(4'999);  // the first one's close comes and goes
    EXPECT_EQ(shownText(), QStringLiteral("dos"));
    m_clock.advance(1);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    // Every shown bubble is spoken and brings the window back.
    EXPECT_EQ(m_log, QStringList({u"speak:uno"_s, u"show"_s, u"speak:dos"_s, u"show"_s}));
}

TEST_F(ShellBubblesTest, AReminderWithActionsHoldsLaterMessagesUntilPressedThenFourHundredMs) {
    sayAloud(QStringLiteral("nota"), okAction());
    // A press has to name the bubble it is meant for, so the id is taken while the reminder is on
    // show.
    const quint64 reminder = m_shell.bubble()->id;
    sayAloud(QStringLiteral("tareas"));
    sayAloud(QStringLiteral("agua"));
    m_clock.advance(60'000);  // a bubble with actions never closes by itself
    EXPECT_EQ(shownText(), QStringLiteral("nota"));
    EXPECT_EQ(m_shell.queuedMessages(), 2);

    m_shell.pressAction(reminder, QStringLiteral("Ok"));
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    m_clock.advance(399);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    // A waiting message is spoken when it appears, not when it is said.
    EXPECT_FALSE(m_log.contains(u"speak:tareas"_s));
    m_clock.advance(1);
    // From here "tareas" is an ordinary message: 5,000 ms on show, then another 400 ms gap before
    // "agua".
    EXPECT_EQ(shownText(), QStringLiteral("tareas"));
    EXPECT_EQ(m_log.last(), u"show"_s);
    EXPECT_TRUE(m_log.contains(u"speak:tareas"_s));
    // The second waits on until the first has closed itself.
    m_clock.advance(5'000 + 399);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    m_clock.advance(1);
    EXPECT_EQ(shownText(), QStringLiteral("agua"));
}

TEST_F(ShellBubblesTest, ConfirmationSaidWhileThe400msRunIsShownBeforeTheWaitingReminder) {
    sayAloud(QStringLiteral("agua"),
             {{QStringLiteral("Ya bebí"), [this] { m_shell.closeBubble(); }}});
    // The bubble on show has an action, so this one queues.
    sayAloud(QStringLiteral("nota"), okAction());
    m_shell.pressAction(m_shell.bubble()->id, QStringLiteral("Ya bebí"));
    m_clock.advance(100);  // the glass is logged, and its confirmation said
    // Nothing is on show during the gap, so the confirmation appears at once, ahead of the queued
    // "nota".
    sayAloud(QStringLiteral("+10 XP"));
    EXPECT_EQ(shownText(), QStringLiteral("+10 XP"));
    m_clock.advance(300);  // the 400 ms after "Ya bebí" find a bubble on show
    EXPECT_EQ(shownText(), QStringLiteral("+10 XP"));
    // The confirmation appeared at 100 ms and closes at 5,100. The clock stands at 400, so 4,700
    // more reach the close and 399 stop just short of the end of a new gap, at 5,500.
    m_clock.advance(4'700 + 399);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    m_clock.advance(1);
    EXPECT_EQ(shownText(), QStringLiteral("nota"));
}

TEST_F(ShellBubblesTest, MessagesDuringFullScreenWaitSilentlyAndFollowEachOther400msApart) {
    m_bridge.fullscreenChanged(true);
    for (const char16_t* text : {u"uno", u"dos", u"tres"})
        sayAloud(QString::fromUtf16(text));
    // Twice the life of a plain message: time spent waiting does not count against it.
    m_clock.advance(10'000);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    EXPECT_TRUE(m_log.isEmpty());  // nothing spoken, the window left hidden

    m_bridge.fullscreenChanged(false);
    // No clock step in between: the first message does not wait out a gap.
    EXPECT_EQ(shownText(), QStringLiteral("uno"));
    for (const QString& next : {u"dos"_s, u"tres"_s}) {
        m_clock.advance(5'000);
        EXPECT_EQ(shownText(), QStringLiteral("none"));
        m_clock.advance(399);
        EXPECT_EQ(shownText(), QStringLiteral("none"));
        m_clock.advance(1);
        EXPECT_EQ(shownText(), next);
    }
    // The window is brought back once for each bubble, not once for the whole queue.
    EXPECT_EQ(m_log.count(u"show"_s), 3);
    EXPECT_EQ(m_shell.queuedMessages(), 0);
}

// Nobody is at a locked screen: nothing shows or speaks, and what fell due meanwhile comes in
// order once the session is unlocked, the first at once.
TEST_F(ShellBubblesTest, MessagesWhileTheSessionIsLockedWaitSilentlyAndComeInOrderAtTheUnlock) {
    m_bridge.sessionLockedChanged(true);
    sayAloud(QStringLiteral("nota"), okAction());
    sayAloud(QStringLiteral("agua"));
    m_clock.advance(60'000);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    EXPECT_TRUE(m_log.isEmpty()) << "nothing spoken, the window left as it was";
    // A full-screen program ending meanwhile does not let them through.
    m_bridge.fullscreenChanged(false);
    // The two holds are separate, so ending one does not lift the other.
    EXPECT_EQ(shownText(), QStringLiteral("none"));

    m_bridge.sessionLockedChanged(false);
    EXPECT_EQ(shownText(), QStringLiteral("nota"));
    // The log also holds the window's "show", so only the spoken entries are compared; "agua" is
    // not among them yet.
    EXPECT_EQ(m_log.filter(u"speak:"_s), QStringList{u"speak:nota"_s});
    m_clock.advance(60'000);
    EXPECT_EQ(shownText(), QStringLiteral("nota")) << "it waits for its answer";
    m_shell.pressAction(m_shell.bubble()->id, QStringLiteral("Ok"));
    m_clock.advance(400);
    EXPECT_EQ(shownText(), QStringLiteral("agua"));
}

TEST_F(ShellBubblesTest, FullScreenStartingWhileABubbleClosesHoldsTheQueueUntilItEnds) {
    sayAloud(QStringLiteral("nota"), okAction());
    sayAloud(QStringLiteral("tareas"));
    sayAloud(QStringLiteral("agua"));
    // The press starts the 400 ms gap, and full screen begins before it has run out.
    m_shell.pressAction(m_shell.bubble()->id, QStringLiteral("Ok"));
    m_bridge.fullscreenChanged(true);
    // The gap ends in here, and its timer must not bring out "tareas" over the full-screen
    // program.
    m_clock.advance(1'000);
    EXPECT_EQ(shownText(), QStringLiteral("none"));
    m_bridge.fullscreenChanged(false);
    // Still in the order they were said.
    EXPECT_EQ(shownText(), QStringLiteral("tareas"));
    // 5,000 ms for "tareas" to close and 400 for the gap.
    m_clock.advance(5'400);
    EXPECT_EQ(shownText(), QStringLiteral("agua"));
}

TEST_F(ShellBubblesTest, LateCloseOrPressOfAReplacedBubbleDoesNothing) {
    int pressed = 0;
    sayAloud(QStringLiteral("uno"), {});
    const quint64 first = m_shell.bubble()->id;
    m_clock.advance(1'000);
    // This action only counts and does not close its bubble, so the count shows which presses got
    // through.
    sayAloud(QStringLiteral("dos"), {{QStringLiteral("Ok"), [&pressed] { ++pressed; }}});
    m_clock.advance(4'000);  // the first one's 5 s are over
    EXPECT_EQ(shownText(), QStringLiteral("dos"));
    m_shell.closeBubble(first);
    m_shell.pressAction(first, QStringLiteral("Ok"));
    // The right bubble but a label it does not have: this has to be ignored as well.
    m_shell.pressAction(m_shell.bubble()->id, QStringLiteral("Nope"));
    EXPECT_EQ(shownText(), QStringLiteral("dos"));
    EXPECT_EQ(pressed, 0);
    m_shell.pressAction(m_shell.bubble()->id, QStringLiteral("Ok"));
    EXPECT_EQ(pressed, 1);
}

TEST_F(ShellBubblesTest, TalkLastsTwoAndAHalfSecondsAfterTheNewestBubbleThenRests) {
    EXPECT_EQ(animationName(), QStringLiteral("talk"));  // the greeting follows the first frame
    m_shell.say(QStringLiteral("uno"));
    m_clock.advance(2'000);
    m_shell.say(QStringLiteral("dos"));
    // "uno" came at 0 ms and "dos" at 2,000, so talking lasts until 4,500. Counted from the first
    // bubble it would have ended at 2,500; here the clock stands at 4,499.
    m_clock.advance(2'499);
    EXPECT_EQ(animationName(), QStringLiteral("talk"));
    m_clock.advance(1);
    EXPECT_EQ(animationName(), QStringLiteral("idle"));

    // With a block running, the animation to rest in is "focus" instead of "idle".
    m_shell.setFocusBlock(FocusBlock{25, m_clock.nowMs() + 25 * 60'000});
    m_shell.say(QStringLiteral("tres"));
    m_clock.advance(2'500);
    EXPECT_EQ(animationName(), QStringLiteral("focus"));
}

TEST_F(ShellBubblesTest, WhileEvolvingABubbleLeavesTheAnimationAlone) {
    AnimationRequest evolve;
    evolve.name = QStringLiteral("evolve");
    const auto request = std::make_shared<const AnimationRequest>(evolve);
    m_shell.setEvolving(true);
    m_shell.setAnimation(request);
    int changes = 0;
    // Connected after the evolve animation is set, so that change is not counted.
    QObject::connect(&m_shell, &ShellState::animationChanged, &m_shell, [&changes] { ++changes; });

    m_shell.say(QStringLiteral("¡Evoluciono!"));
    // Longer than the 2.5 s of talking, shorter than the 5 s of the bubble, which is therefore
    // still on show below.
    m_clock.advance(3'000);
    m_shell.settleAnimation();
    // Compares the pointers: it must be the very same request, not another with the same name.
    EXPECT_EQ(m_shell.animation(), request);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(shownText(), QStringLiteral("¡Evoluciono!"));

    m_shell.setEvolving(false);
    m_shell.settleAnimation();
    EXPECT_EQ(animationName(), QStringLiteral("idle"));
}

}  // namespace
