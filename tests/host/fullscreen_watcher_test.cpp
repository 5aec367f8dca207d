#include "fullscreen_watcher.h"
#include "fake_window.h"
#include "manual_clock.h"

#include <gtest/gtest.h>

namespace {

struct WatcherFixture {
    WatcherFixture() { watcher.start(); }
    void tick() { clock.advance(FullscreenWatcher::kIntervalMs); }

    ManualClock clock;
    FullscreenState state;
    FakeWindow window;
    bool fullscreenApp = false;
    QList<bool> reports;
    FullscreenWatcher watcher{clock, state, window, [this] { return fullscreenApp; },
                              [this](bool full) { reports.append(full); }};
};

TEST(FullscreenWatcher, HidesWhileAFullscreenAppRunsAndReportsOnlyChanges) {
    WatcherFixture f;
    f.tick();
    EXPECT_TRUE(f.reports.isEmpty()) << "no report until something changes";

    f.fullscreenApp = true;
    f.clock.advance(FullscreenWatcher::kIntervalMs - 1);
    EXPECT_TRUE(f.reports.isEmpty());
    f.clock.advance(1);
    EXPECT_EQ(f.reports, QList<bool>{true});
    EXPECT_FALSE(f.window.visible);
    f.tick();
    EXPECT_EQ(f.reports.size(), 1);

    f.window.onTop = true;
    f.fullscreenApp = false;
    f.tick();
    EXPECT_EQ(f.reports, (QList<bool>{true, false}));
    EXPECT_TRUE(f.window.visible);
    EXPECT_EQ(f.window.calls, (QStringList{QStringLiteral("hide"), QStringLiteral("show"),
                                           QStringLiteral("top:on")}))
        << "shown again and put back on top";
}

TEST(FullscreenWatcher, LeavesAWindowTheUserHidHidden) {
    WatcherFixture f;
    f.window.visible = false;
    f.fullscreenApp = true;
    f.tick();
    f.window.visible = false;
    f.fullscreenApp = false;
    f.tick();
    EXPECT_EQ(f.reports, (QList<bool>{true, false}));
    EXPECT_FALSE(f.window.visible);
    EXPECT_TRUE(f.window.calls.isEmpty());

    // A hide that fails is not remembered either.
    f.window.visible = true;
    f.window.failHide = true;
    f.fullscreenApp = true;
    f.tick();
    f.fullscreenApp = false;
    f.tick();
    EXPECT_EQ(f.window.calls, QStringList{QStringLiteral("hide")});
}

TEST(FullscreenWatcher, DisabledReportsFalseAndShowsAgain) {
    WatcherFixture f;
    f.fullscreenApp = true;
    f.tick();
    ASSERT_FALSE(f.window.visible);

    f.state.setEnabled(false);
    f.tick();
    EXPECT_EQ(f.reports, (QList<bool>{true, false}));
    EXPECT_TRUE(f.window.visible);
    f.tick();
    EXPECT_EQ(f.reports.size(), 2) << "while disabled it never reports true";
}

}  // namespace
