/*
 * Tests which view is open after clicks, Escape, hiding, messages and loss of activation. Each
 * test drives the shell state directly and reads either the current view or the fixture's log,
 * where view changes, window calls and refreshes stand in the order they happened. That order is
 * what several tests are about: a view closes before the window hides or a bubble shows, and a
 * refresh starts before its view opens.
 */
#include "shell_fixture.h"

namespace {

using namespace Qt::Literals::StringLiterals;

class ShellViewsTest : public ShellFixture {};

// The loops below cover just the views in this list, so a new view has to be added by hand.
constexpr ShellView kAllViews[] = {ShellView::Closed,  ShellView::Menu,  ShellView::Focus,
                                   ShellView::Notes,   ShellView::Today, ShellView::Agenda,
                                   ShellView::Settings};

TEST_F(ShellViewsTest, RightClickOpensTheMenuFromClosedAndClosesAnyOtherView) {
    for (const ShellView from : kAllViews) {
        // The shell is shared by all rounds, so each one first sets its own starting view,
        // whatever the last one left.
        m_shell.openView(from);
        m_shell.mascotRightClicked();
        EXPECT_EQ(m_shell.view(), from == ShellView::Closed ? ShellView::Menu : ShellView::Closed)
            << viewName(from).toStdString();
    }
}

TEST_F(ShellViewsTest, EscapeClosesAnyViewButLeavesTheBubble) {
    m_shell.say(QStringLiteral("nota"), std::nullopt, {{QStringLiteral("Ok"), [] {}}});
    for (const ShellView from : kAllViews) {
        m_shell.openView(from);
        m_shell.escapePressed();
        EXPECT_EQ(m_shell.view(), ShellView::Closed) << viewName(from).toStdString();
    }
    EXPECT_EQ(shownText(), QStringLiteral("nota"));
}

TEST_F(ShellViewsTest, HideClosesTheViewFirstAndAMessageBringsTheWindowBackClosingThePanel) {
    m_shell.openView(ShellView::Menu);
    m_log.clear();
    m_shell.hideWindow();
    EXPECT_EQ(m_log, QStringList({u"view:closed"_s, u"hide"_s}));

    m_shell.openView(ShellView::Notes);
    m_log.clear();
    m_shell.say(QStringLiteral("hola"));
    EXPECT_EQ(m_log, QStringList({u"view:closed"_s, u"show"_s}));
    // A message while a panel is open waits for nothing.
    EXPECT_EQ(shownText(), QStringLiteral("hola"));
}

TEST_F(ShellViewsTest, LosingActivationClosesTheViewUnlessTheFilePickerIsOpen) {
    m_shell.openView(ShellView::Settings);
    // Set before activation is lost, because the picker's own dialog is what takes it.
    m_shell.setFilePickerOpen();
    m_shell.windowActivationChanged(false);
    EXPECT_EQ(m_shell.view(), ShellView::Settings);

    // The picker's dialog closed and handed activation back.
    m_shell.windowActivationChanged(true);
    EXPECT_FALSE(m_shell.isFilePickerOpen());
    // The exemption covered one trip to the picker. Activation coming back ended it, so this loss
    // closes the view.
    m_shell.windowActivationChanged(false);
    EXPECT_EQ(m_shell.view(), ShellView::Closed);
}

TEST_F(ShellViewsTest, OpeningTodayOrAgendaStartsItsRefreshBeforeTheViewOpens) {
    m_shell.setRefreshProgress([this] { m_log.append(u"refreshProgress"_s); });
    m_shell.setRefreshAgenda([this] { m_log.append(u"refreshAgenda"_s); });
    m_shell.openView(ShellView::Today);
    m_shell.openView(ShellView::Agenda);  // not connected: nothing to read
    m_shell.setGoogleConnected(true);
    // Leaves the agenda so that opening it again is a real change of view, now with a connection.
    m_shell.openView(ShellView::Menu);
    m_shell.openView(ShellView::Agenda);
    // The single refreshAgenda belongs to the second opening. The first logs just its view.
    EXPECT_EQ(m_log, QStringList({u"refreshProgress"_s, u"view:today"_s, u"view:agenda"_s,
                                  u"view:menu"_s, u"refreshAgenda"_s, u"view:agenda"_s}));
}

}  // namespace
