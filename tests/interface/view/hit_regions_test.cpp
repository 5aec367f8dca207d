/*
 * Tests how the window tells the host which areas take the mouse. Widgets marked interactive are
 * collected from the widget tree, grown by 4 on each side and sent through the set_hit_regions
 * command, which the fixture records in place of a real host. One test calls reportHitRegions
 * directly and gets its report at once. The others use a watcher, which waits for the next turn of
 * the manual clock, so a report appears after advance(0) and not before.
 */
#include "command_bridge.h"
#include "hit_regions/hit_regions_reporter.h"
#include "host_client.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "test_screens.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

namespace {

// What one set_hit_regions call carried.
struct Report {
    RectList regions;
    double ratio = 0;
};

// The expected rectangle: both corners move out by 4, so the size grows by 8. (74, 10, 196, 300)
// becomes (70, 6, 204, 308).
Rect grown(const QRect& rect) {
    return {rect.x() - 4.0, rect.y() - 4.0, rect.width() + 8.0, rect.height() + 8.0};
}

class HitRegionsTest : public ::testing::Test {
protected:
    HitRegionsTest() {
        // Both arguments are captured by value below, since the handler is called long after this
        // constructor has returned.
        const Argument<RectList> regions{QStringLiteral("regions")};
        const Argument<double> ratio{QStringLiteral("ratio")};
        m_bridge.addCommand(
            QStringLiteral("set_hit_regions"), {regions, ratio},
            [this, regions, ratio](const CommandArguments& arguments) {
                // Recorded before the answer is given, so reports that fail are counted too. The
                // answer is read at each call, which lets a test change it midway.
                m_reports.append({arguments.value(regions), arguments.value(ratio)});
                return m_answer;
            });
        m_window.setWindowFlags(Qt::FramelessWindowHint);
        m_window.setGeometry(QRect(kOnRatio1, QSize(400, 600)));
    }

    // Marks the widget after it has its parent. The parent owns it, and if the parent is already
    // visible the new widget stays hidden until show is called.
    static QWidget* addWidget(QWidget* parent, const QRect& geometry, bool interactive) {
        auto* widget = new QWidget(parent);
        widget->setGeometry(geometry);
        if (interactive)
            markInteractive(*widget);
        return widget;
    }

    // Shows the window and lets the reports its first layout brings go by.
    void showWindow() {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Runs the report that waits for the next turn, so that the clear below leaves nothing
        // pending.
        m_clock.advance(0);
        m_reports.clear();
    }

    ManualClock m_clock;
    CommandBridge m_bridge;
    HostClient m_host{m_bridge};
    CommandResult m_answer = CommandResult::value();
    QList<Report> m_reports;
    // Declared last and so destroyed first, while the clock, the host client and the lists that a
    // watcher on it uses are still there.
    QWidget m_window;
};

TEST_F(HitRegionsTest, ReportsShownInteractiveWidgetsGrownByFourInTreeOrder) {
    // On this screen the device pixel ratio is 1.25. The ratio is sent beside the regions, which
    // stay in the window's own coordinates.
    m_window.move(kOnRatio125);
    // Earlier in the tree but lower in the window: the order is the tree's, not the picture's.
    QWidget* bubble = addWidget(&m_window, QRect(60, 400, 220, 80), true);
    QWidget* menu = addWidget(&m_window, QRect(74, 10, 196, 300), true);
    QWidget* panel = addWidget(&m_window, QRect(20, 320, 300, 70), false);
    QWidget* button = addWidget(panel, QRect(10, 10, 50, 20), true);
    // Marked but hidden, so it must not be reported.
    addWidget(&m_window, QRect(0, 0, 30, 30), true)->hide();
    // The child of this panel is marked and not hidden itself. It drops out because its parent is
    // hidden.
    QWidget* closedPanel = addWidget(&m_window, QRect(0, 500, 100, 50), false);
    addWidget(closedPanel, QRect(0, 0, 10, 10), true);
    closedPanel->hide();
    // A popup is a window of its own, outside this window's content.
    QWidget* popup = addWidget(&m_window, QRect(0, 0, 40, 40), true);
    popup->setWindowFlags(Qt::Popup);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    reportHitRegions(m_window, m_host);

    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(grown(menu->geometry()), (Rect{70, 6, 204, 308}));
    // The button is reported in window coordinates: (10, 10) in a panel at (20, 320) is (30, 330),
    // or (26, 326, 58, 28) once grown. Its unmarked panel is left out.
    EXPECT_EQ(m_reports[0].regions,
              (RectList{grown(bubble->geometry()), grown(menu->geometry()),
                        grown(QRect(button->mapTo(&m_window, QPoint(0, 0)), button->size()))}));
    EXPECT_EQ(m_reports[0].ratio, 1.25);
}

TEST_F(HitRegionsTest, AFailedReportIsLoggedAndNotRetried) {
    addWidget(&m_window, QRect(74, 10, 196, 300), true);
    // The window takes its watcher with it, so a QPointer is used: it turns null if that happens
    // first, and deleting null does nothing.
    QPointer<HitRegionsWatcher> watcher = new HitRegionsWatcher(m_window, m_host, m_clock);
    showWindow();
    // Set after the window is shown, so the first reports succeed and just the one caused by the
    // resize fails.
    m_answer = CommandResult::error(QStringLiteral("no window"));

    LogCapture log;
    m_window.resize(500, 600);
    m_clock.advance(0);
    // Gives a delayed retry a full second to show itself.
    m_clock.advance(1000);
    EXPECT_EQ(m_reports.size(), 1);
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings()[0].contains(QStringLiteral("no window")))
        << log.warnings()[0].toStdString();
    delete watcher.data();
}

TEST_F(HitRegionsTest, TheWatcherMergesABurstOfChangesIntoOneReport) {
    QWidget* menu = addWidget(&m_window, QRect(74, 10, 196, 300), true);
    QWidget* plain = addWidget(&m_window, QRect(0, 400, 50, 50), false);
    QPointer<HitRegionsWatcher> watcher = new HitRegionsWatcher(m_window, m_host, m_clock);
    EXPECT_TRUE(m_reports.isEmpty());  // the first report waits for the next turn
    m_clock.advance(0);
    EXPECT_EQ(m_reports.size(), 1);
    showWindow();

    // Five changes follow within one turn. The single report must hold the final geometry, (80,
    // 10, 210, 320), and none of the steps between.
    menu->resize(200, 300);
    menu->move(80, 10);
    addWidget(&m_window, QRect(0, 0, 10, 10), false)->show();
    menu->resize(210, 320);
    m_window.resize(420, 600);
    EXPECT_TRUE(m_reports.isEmpty());
    m_clock.advance(0);
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(m_reports[0].regions, RectList{grown(QRect(80, 10, 210, 320))});

    // Widgets that take no mouse may change as they like.
    plain->resize(60, 60);
    plain->move(10, 400);
    m_clock.advance(0);
    EXPECT_EQ(m_reports.size(), 1);
    delete watcher.data();
}

TEST_F(HitRegionsTest, PanelsComingGoingShowingAndHidingAreEachReportedOnce) {
    QPointer<HitRegionsWatcher> watcher = new HitRegionsWatcher(m_window, m_host, m_clock);
    showWindow();

    // Marked only after it joined the window, as a panel marks itself in its constructor.
    QWidget* panel = addWidget(&m_window, QRect(20, 100, 300, 200), true);
    panel->show();
    m_clock.advance(0);
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_EQ(m_reports.last().regions, RectList{grown(QRect(20, 100, 300, 200))});

    panel->hide();
    m_clock.advance(0);
    ASSERT_EQ(m_reports.size(), 2);
    // With nothing left to click the report is still sent, with an empty list, so the host drops
    // the old region.
    EXPECT_TRUE(m_reports.last().regions.isEmpty());

    panel->show();
    m_clock.advance(0);
    ASSERT_EQ(m_reports.size(), 3);
    EXPECT_EQ(m_reports.last().regions.size(), 1);

    // Marking a widget that is already there counts as well.
    QWidget* bubble = addWidget(&m_window, QRect(20, 320, 200, 60), false);
    bubble->show();
    m_clock.advance(0);
    markInteractive(*bubble);
    m_clock.advance(0);
    // Two more than before: one when the unmarked bubble joined and showed, one when it was
    // marked.
    ASSERT_EQ(m_reports.size(), 5);
    EXPECT_EQ(m_reports.last().regions.size(), 2);
    // ... and is watched from then on.
    bubble->resize(210, 60);
    m_clock.advance(0);
    ASSERT_EQ(m_reports.size(), 6);
    EXPECT_EQ(m_reports.last().regions.last(), grown(QRect(20, 320, 210, 60)));

    // Deleting a widget without hiding it first must be noticed as well, leaving the bubble as the
    // one region.
    delete panel;
    m_clock.advance(0);
    ASSERT_EQ(m_reports.size(), 7);
    EXPECT_EQ(m_reports.last().regions, RectList{grown(QRect(20, 320, 210, 60))});
    delete watcher.data();
}

TEST_F(HitRegionsTest, RemovingTheWatcherDropsAWaitingReportAndStopsWatching) {
    QWidget* menu = addWidget(&m_window, QRect(74, 10, 196, 300), true);
    QPointer<HitRegionsWatcher> watcher = new HitRegionsWatcher(m_window, m_host, m_clock);
    showWindow();

    // Leaves a report waiting for the next turn, which the deletion below has to cancel.
    menu->resize(200, 300);
    delete watcher.data();
    m_clock.advance(0);
    menu->resize(210, 300);
    addWidget(&m_window, QRect(0, 0, 10, 10), true)->show();
    m_clock.advance(0);
    EXPECT_TRUE(m_reports.isEmpty());

    // A watcher goes with its window.
    auto window = std::make_unique<QWidget>();
    const QPointer<HitRegionsWatcher> gone = new HitRegionsWatcher(*window, m_host, m_clock);
    window.reset();
    EXPECT_TRUE(gone.isNull());
    // A report still waiting for the destroyed window would run here.
    m_clock.advance(0);
    EXPECT_TRUE(m_reports.isEmpty());
}

}  // namespace
