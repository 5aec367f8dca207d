/*
 * Drives the watcher with a hand-moved clock and a flag in place of the real fullscreen query,
 * then compares the reports it sends with the calls the fake window logged. In the fixture's tests
 * the question is asked again when a full interval has been advanced; the last test hands over a
 * pipe instead, and a written byte prompts the question. The watcher has to be started before it
 * does anything, which the fixture does on construction.
 */
#include "fullscreen_watcher.h"
#include "fake_window.h"
#include "manual_clock.h"

#include "wait_until.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

struct WatcherFixture {
    WatcherFixture() { watcher.start(); }
    void tick() { clock.advance(FullscreenWatcher::kIntervalMs); }

    ManualClock clock;
    FullscreenState state;
    FakeWindow window;
    bool fullscreenApp = false;
    QList<bool> reports;
    // Declared last, so the clock, state, window and report list exist before it and are destroyed
    // after it. Its lambdas hold `this`, so the fixture must not be copied or moved.
    FullscreenWatcher watcher{clock, state, window, [this] { return fullscreenApp; },
                              [this](bool full) { reports.append(full); }};
};

TEST(FullscreenWatcher, HidesWhileAFullscreenAppRunsAndReportsOnlyChanges) {
    WatcherFixture f;
    f.tick();
    EXPECT_TRUE(f.reports.isEmpty()) << "no report until something changes";

    f.fullscreenApp = true;
    // One millisecond short of the interval gives nothing; the single millisecond below completes
    // it.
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
    // The watcher never hid this window, so the end of the fullscreen app still gets reported but
    // must not bring the window back.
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
    // The one entry is the attempt that failed. A "show" after it would mean the watcher took the
    // failed hide for its own.
    EXPECT_EQ(f.window.calls, QStringList{QStringLiteral("hide")});
}

TEST(FullscreenWatcher, DisabledReportsFalseAndShowsAgain) {
    WatcherFixture f;
    f.fullscreenApp = true;
    f.tick();
    ASSERT_FALSE(f.window.visible);

    // The app is still fullscreen here, so the false report and the reappearing window come from
    // the disabling alone.
    f.state.setEnabled(false);
    f.tick();
    EXPECT_EQ(f.reports, (QList<bool>{true, false}));
    EXPECT_TRUE(f.window.visible);
    f.tick();
    EXPECT_EQ(f.reports.size(), 2) << "while disabled it never reports true";
}

// Where the window manager announces changes, the watcher asks at start and then only when told,
// however much time passes.
TEST(FullscreenWatcher, AsksOnlyWhenAChangeIsAnnounced) {
    int pipeEnds[2];
    // With a non-blocking pipe, `take` gets -1 from read when no byte is waiting and returns false
    // instead of hanging the test.
    ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK), 0);
    ManualClock clock;
    FullscreenState state;
    FakeWindow window;
    bool fullscreenApp = true;
    int asked = 0;
    QList<bool> reports;
    // Each byte written is one announcement.
    const auto take = [&] {
        char byte = 0;
        return read(pipeEnds[0], &byte, 1) == 1;
    };
    auto watcher = std::make_unique<FullscreenWatcher>(clock,
                              state,
                              window,
                              [&] {
                                  ++asked;
                                  return fullscreenApp;
                              },
                              [&](bool full) { reports.append(full); },
                              FullscreenWatcher::Announcements{pipeEnds[0], take});
    watcher->start();
    EXPECT_EQ(reports, QList<bool>{true}) << "asked at start";
    EXPECT_FALSE(window.visible);

    clock.advance(100 * FullscreenWatcher::kIntervalMs);
    EXPECT_EQ(asked, 1) << "nothing announced, nothing asked";

    fullscreenApp = false;
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
    EXPECT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_TRUE(window.visible);

    // The watcher was given the read end, so it goes away before that descriptor is closed.
    watcher.reset();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

}  // namespace
