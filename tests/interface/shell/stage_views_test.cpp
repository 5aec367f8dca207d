#include "shell/stage/stage_views.h"
#include "companion_rig.h"
#include "find_by_name.h"
#include "shell/bubbles/focus_pill.h"
#include "shell/bubbles/menu_bubble.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/kit/panel_frame.h"
#include "shell/kit/tabular_label.h"
#include "shell/panels/notes_panel.h"
#include "shell/stage/stage_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What stands above the mascot, drawn by the real stage views from the whole companion's state.
class StageViewsTest : public CompanionRig {
protected:
    // The rig is started before the views are built on its core and settings.
    StageViewsTest() {
        start();
        m_views = std::make_unique<StageViews>(core(), m_host, settings(), m_clock, m_stage);
    }
    // Takes the views down while the stage and the rig they refer to still exist, as the base
    // class is destroyed after this body.
    ~StageViewsTest() override { m_views.reset(); }

    // "speech", "menu", "panel" or "pill" for each of them that stands on the stage.
    QStringList standing() const {
        QStringList found;
        const auto add = [&](const QWidget* widget, const QString& name) {
            if (widget->isVisibleTo(&m_stage))
                found.append(name);
        };
        add(m_views->speechBubble(), u"speech"_s);
        add(m_views->menu(), u"menu"_s);
        add(m_views->panel(), u"panel"_s);
        add(m_views->pill(), u"pill"_s);
        return found;
    }
    QString pillText() const { return m_views->pill()->text(); }
    QString menuBadge() const {
        return m_views->menu()
            ->entryButton(MenuBubble::Entry::Focus)
            ->findChild<TabularLabel*>(u"badge"_s)
            ->text();
    }

    StageWidget m_stage;
    std::unique_ptr<StageViews> m_views;
};

TEST_F(StageViewsTest, OneThingAtMostStandsAboveTheMascot) {
    struct Case {
        // The view, the bubble and the block are what goes in, and standing is the one name
        // expected, or none.
        ShellView view;
        bool bubble;
        bool block;
        QStringList standing;
    };
    const QList<Case> cases{
        {ShellView::Closed, false, false, {}},
        {ShellView::Closed, true, false, {u"speech"_s}},
        {ShellView::Closed, false, true, {u"pill"_s}},
        {ShellView::Closed, true, true, {u"speech"_s}},
        {ShellView::Menu, false, false, {u"menu"_s}},
        {ShellView::Menu, true, false, {u"menu"_s}},
        {ShellView::Menu, false, true, {u"menu"_s}},
        {ShellView::Menu, true, true, {u"menu"_s}},
        {ShellView::Notes, false, false, {u"panel"_s}},
        {ShellView::Notes, true, true, {u"panel"_s}},
        {ShellView::Focus, false, true, {u"panel"_s}},
        {ShellView::Focus, true, true, {u"panel"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(viewName(c.view).toStdString() + (c.bubble ? " with a bubble" : "") +
                     (c.block ? " in a focus block" : ""));
        // The cases share one companion, so view, bubble and block are all cleared first. The
        // assertions stop the test if anything is left over, since later results would then mean
        // little.
        state().openView(ShellView::Closed);
        state().closeBubble();
        state().setFocusBlock(std::nullopt);
        ASSERT_EQ(standing(), QStringList());
        ASSERT_EQ(menuBadge(), QString());

        // Saying closes the open view: the bubble comes first.
        if (c.bubble)
            state().say(u"¡Hola!"_s);
        if (c.block)
            state().setFocusBlock(FocusBlock{25, m_clock.nowMs() + 25 * 60'000});
        // The view opens last, so that it, and not the order of the calls above, decides what
        // covers the bubble.
        state().openView(c.view);
        EXPECT_EQ(standing(), c.standing);

        // The running block's countdown follows the clock, in the pill and the menu's badge, shown
        // or not.
        m_clock.advance(1'000);
        // The block was set to end 25 minutes after the current time. One second later 1'499 s are
        // left, which reads 24:59. Without a block the badge is empty.
        EXPECT_EQ(menuBadge(), c.block ? u"24:59"_s : QString());
        if (c.block) {
            EXPECT_EQ(pillText(), u"⏱️ 24:59"_s);
        }
        EXPECT_EQ(standing(), c.standing) << "the same a second later";
    }
}

// What leaves the stage gives the place to what waited under it.
TEST_F(StageViewsTest, ThePillComesBackWhenTheBubbleOrTheViewGoes) {
    // Begins without a bubble, whatever the start left on show.
    state().closeBubble();
    state().setFocusBlock(FocusBlock{25, m_clock.nowMs() + 25 * 60'000});
    state().say(u"¡Hola!"_s);
    EXPECT_EQ(standing(), QStringList{u"speech"_s});
    state().closeBubble();
    EXPECT_EQ(standing(), QStringList{u"pill"_s});
    // The click opens the menu over the pill. Escape then closes it, and the block, still running,
    // gets its pill back.
    state().mascotRightClicked();
    EXPECT_EQ(standing(), QStringList{u"menu"_s});
    state().escapePressed();
    EXPECT_EQ(standing(), QStringList{u"pill"_s});
    state().setFocusBlock(std::nullopt);
    EXPECT_EQ(standing(), QStringList());
    EXPECT_EQ(menuBadge(), QString());
}

// The keyboard as a person at the window has it: the stage shows in an active window.
class StageViewsFocusTest : public StageViewsTest {
protected:
    StageViewsFocusTest() {
        m_stage.resize(400, 700);
        m_stage.show();
        QApplication::setActiveWindow(&m_stage);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_stage));
    }
    QWidget* focused() const { return m_stage.focusWidget(); }
    QPushButton* entry(MenuBubble::Entry e) const { return m_views->menu()->entryButton(e); }
};

TEST_F(StageViewsFocusTest, TheMenuOpensOnItsFirstEntryAndABackButtonReturnsToThePanelsEntry) {
    state().mascotRightClicked();
    EXPECT_EQ(focused(), entry(MenuBubble::Entry::Focus));
    for (const auto& [view, opener] : {std::pair{ShellView::Notes, MenuBubble::Entry::Notes},
                                       std::pair{ShellView::Settings, MenuBubble::Entry::Settings},
                                       std::pair{ShellView::Agenda, MenuBubble::Entry::Agenda}}) {
        state().openView(view);
        m_views->panel()->backButton()->click();
        EXPECT_EQ(focused(), entry(opener)) << viewName(view).toStdString();
    }
}

// Escape closed the settings with the focus on "Siempre encima de otras ventanas": a space then
// unticked it and the window left the top, with nothing on screen.
TEST_F(StageViewsFocusTest, NoKeyReachesAControlThatLeftTheScreen) {
    state().openView(ShellView::Settings);
    auto* onTop =
        findByAccessibleName<QCheckBox>(m_views->panel(), u"Siempre encima de otras ventanas"_s);
    ASSERT_NE(onTop, nullptr);
    onTop->setFocus();
    ASSERT_EQ(focused(), onTop);
    const QStringList before = m_windowCommands;

    state().escapePressed();
    EXPECT_TRUE(focused() == nullptr || focused()->isVisible());
    QTest::keyClick(onTop, Qt::Key_Space);
    EXPECT_EQ(m_windowCommands, before);

    // Answering a bubble takes its buttons off the screen, and the focus with them.
    state().ask(u"¿Listo?"_s, std::nullopt,
                {BubbleAction{u"Ok"_s, [this] { state().closeBubble(); }}}, [] {});
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(focused())->text(), u"Ok"_s);
    QWidget* ok = focused();
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_TRUE(focused() == nullptr || focused()->isVisible());
}

// The notes panel open at midnight shows the new day, as the rest of the companion does.
TEST_F(StageViewsTest, TheOpenNotesPanelFollowsTheDay) {
    state().openView(ShellView::Notes);
    const QPointer<NotesPanel> notes = qobject_cast<NotesPanel*>(m_views->panel()->content());
    ASSERT_TRUE(notes);
    const QString firstDay = core().day();
    EXPECT_EQ(notes->shownDay(), firstDay);
    runToAlarm(u"day"_s);
    ASSERT_NE(core().day(), firstDay);
    ASSERT_TRUE(notes) << "still open";
    EXPECT_EQ(notes->shownDay(), core().day());
    EXPECT_EQ(notes->dayTitle(), u"Hoy"_s);
}

}  // namespace
