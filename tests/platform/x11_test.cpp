// The Linux X11 queries on a real X server with a window manager (Xvfb + openbox): idle time,
// full-screen detection and the taskbar hints.

#include "fullscreen_probe.h"
#include "idle_time.h"
#include "primary_button.h"
#include "wait_until.h"
#include "window_frames.h"
#include "window_hints.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

// Xlib after Qt: its macros clash with Qt's names.
#include "x11_support.h"

#include <X11/Xatom.h>

#include <poll.h>

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The active window and whether it is full screen, read independently of the probe.
class WindowState {
public:
    WindowState() : m_display(XOpenDisplay(nullptr)) {}
    ~WindowState() {
        if (m_display)
            XCloseDisplay(m_display);
    }

    Window activeWindow() {
        platform::x11::ErrorTrap trap(m_display);
        const auto active = platform::x11::readProperty32(m_display, DefaultRootWindow(m_display),
                                                          atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
        return active && !active->empty() ? (*active)[0] : 0;
    }

    bool isFullscreen(Window window) {
        platform::x11::ErrorTrap trap(m_display);
        const auto states =
            platform::x11::readProperty32(m_display, window, atom("_NET_WM_STATE"), XA_ATOM);
        return states && std::find(states->begin(), states->end(),
                                   atom("_NET_WM_STATE_FULLSCREEN")) != states->end();
    }

    // Asks the window manager to activate `window` (EWMH, as a pager would), in case a window of
    // another test took the focus.
    void activate(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // source: pager
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, DefaultRootWindow(m_display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_display);
    }

    // Whether `window` is the active window and full screen; asks for activation if it is not.
    bool activeAndFullscreen(Window window) {
        if (activeWindow() != window) {
            activate(window);
            return false;
        }
        return isFullscreen(window);
    }

private:
    Atom atom(const char* name) { return XInternAtom(m_display, name, False); }
    Display* m_display;
};

// Starts a full-screen window in another process; its id, 0 when it did not come up.
Window startFullscreenHelper(QProcess& helper) {
    helper.start(QStringLiteral(CHISPIN_FULLSCREEN_HELPER), {});
    if (!helper.waitForReadyRead(5000)) {
        ADD_FAILURE() << helper.readAllStandardError().toStdString();
        return 0;
    }
    return helper.readLine().trimmed().toULong(nullptr, 16);
}

TEST(X11Test, IdleTimeFollowsInput) {
    platform::IdleTime idle;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")});
    EXPECT_TRUE(waitUntil([&] { return idle.seconds() >= 1; })) << "the idle time grows";
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("40")});
    EXPECT_TRUE(waitUntil([&] { return idle.seconds() == 0; })) << "input sets it back";
}

// The window manager's move loop grabs the pointer; the state must still read through.
TEST(X11Test, PrimaryButtonFollowsTheRealButton) {
    platform::PrimaryButton button;
    run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    EXPECT_TRUE(button.held());
    run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_FALSE(button.held());
}

TEST(X11Test, FullscreenWindowOfAnotherProcessIsDetected) {
    platform::FullscreenProbe probe;
    WindowState state;
    QProcess helper;
    const Window window = startFullscreenHelper(helper);
    ASSERT_NE(window, 0u);

    // The probe must say yes while the helper's window is active and full screen.
    EXPECT_TRUE(waitUntil([&] {
        return state.activeAndFullscreen(window) && probe.fullscreenAppInFront() &&
               state.activeWindow() == window;
    })) << "the helper's window was not detected (or never became active and full screen)";

    helper.kill();
    helper.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return !probe.fullscreenAppInFront(); }));
}

// Whether the probe's descriptor tells of a change within a few seconds (or already had).
bool announced(platform::FullscreenProbe& probe, int descriptor) {
    pollfd readable{descriptor, POLLIN, 0};
    return probe.takeAnnouncements() ||
           (poll(&readable, 1, 5000) > 0 && probe.takeAnnouncements());
}

// The window manager announces the full-screen window of another process coming and going: the
// probe's descriptor turns readable, and asking then gives the new answer.
TEST(X11Test, FullscreenChangesAreAnnounced) {
    platform::FullscreenProbe probe;
    const auto descriptor = probe.announcements();
    ASSERT_TRUE(descriptor);
    probe.fullscreenAppInFront();
    WindowState state;
    QProcess helper;
    const Window window = startFullscreenHelper(helper);
    ASSERT_NE(window, 0u);

    EXPECT_TRUE(waitUntil([&] {
        state.activeAndFullscreen(window);
        return announced(probe, *descriptor) && probe.fullscreenAppInFront();
    })) << "the helper's window was not announced";

    helper.kill();
    helper.waitForFinished();
    bool gone = false;
    for (int tries = 0; tries < 10 && !gone; ++tries)
        gone = announced(probe, *descriptor) && !probe.fullscreenAppInFront();
    EXPECT_TRUE(gone) << "the window's end was not announced";
}

TEST(X11Test, FullscreenWindowOfThisProcessDoesNotCount) {
    platform::FullscreenProbe probe;
    WindowState state;
    QWindow window;
    window.showFullScreen();
    const Window id = window.winId();
    // The probe must say no while our window is active and full screen.
    bool answer = true;
    ASSERT_TRUE(waitUntil([&] {
        if (!state.activeAndFullscreen(id))
            return false;
        answer = probe.fullscreenAppInFront();
        return state.activeWindow() == id;  // else another window came in between: ask again
    })) << "the window manager did not make our window active and full screen";
    EXPECT_FALSE(answer);
}

// Called before the first show (the property of the withdrawn window, merged by Qt with its own
// states) or on a window already shown (the client message to the window manager).
TEST(X11Test, ExcludeFromTaskbarSetsTheSkipStates) {
    for (const bool beforeShow : {true, false}) {
        SCOPED_TRACE(beforeShow ? "before show" : "after show");
        QWindow window;
        window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window.resize(100, 100);
        if (beforeShow)
            platform::excludeFromTaskbar(window.winId());
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
        if (!beforeShow)
            platform::excludeFromTaskbar(window.winId());

        const QString id = QString::number(window.winId());
        QString states;
        waitUntil([&] {
            states = run(QStringLiteral("xprop"),
                         {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
            return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
                   states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
        });
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
            << states.toStdString();
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")))
            << states.toStdString();
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
            << states.toStdString();  // Qt's own
    }
}

TEST(X11Test, ExcludeFromTaskbarIgnoresAMissingWindow) {
    platform::excludeFromTaskbar(0);
    platform::excludeFromTaskbar(0x7fffffe);  // no such window: the BadWindow error is trapped
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();  // listing (CTest's discovery) needs no X server
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// A frame larger than the server keeps (32767 pixels a side on this server) is refused without
// harm, also when asked again; the next set of frames is kept.
TEST(X11Test, KeptFramesTheServerRefusesAreReportedAndTheNextSetIsKept) {
    QWindow window;
    window.setFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(64, 64);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    platform::WindowFrames frames(window.winId(), nullptr);
    const std::vector<std::uint32_t> wide(40000, 0xff0000ffu);
    const platform::WindowFrames::Image tooWide{
        reinterpret_cast<const unsigned char*>(wide.data()), 40000, 1, 40000 * 4};
    EXPECT_FALSE(frames.show(0, tooWide, {0, 0, 10, 1}, 0, 0));
    EXPECT_FALSE(frames.show(0, tooWide, {0, 0, 10, 1}, 0, 0));
    frames.clear();
    const std::vector<std::uint32_t> small(16 * 16, 0xff00ff00u);
    const platform::WindowFrames::Image fits{
        reinterpret_cast<const unsigned char*>(small.data()), 16, 16, 16 * 4};
    EXPECT_TRUE(frames.show(0, fits, {0, 0, 16, 16}, 0, 0));
}
