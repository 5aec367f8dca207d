// The window on two monitors of different scales that come and go, on a real X server (see
// tests/support/two_monitors.sh): "A" at 1, "B" at 1.5 to its right.
#include "clock.h"
#include "desktop_required.h"
#include "main_window.h"
#include "placement/qt_window_port.h"
#include "placement/window_placement.h"
#include "placement_rig.h"
#include "wait_until.h"

#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QScreen* screenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String(name))
            return screen;
    }
    return nullptr;
}

bool run(const char* program, std::initializer_list<QString> arguments) {
    return QProcess::execute(QLatin1String(program), QStringList(arguments)) == 0;
}

bool xrandr(std::initializer_list<const char*> arguments) {
    QStringList list;
    for (const char* argument : arguments)
        list.append(QLatin1String(argument));
    return QProcess::execute(QStringLiteral("xrandr"), list) == 0;
}

bool plugInB() {
    return xrandr({"--setmonitor", "B", "2880/762x1620/429+1920+0", "none"});
}

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screenNamed("A") || !screenNamed("B"))
            SKIP_WITHOUT_DESKTOP("needs the two monitors of tests/support/two_monitors.sh");
    }
    // Every test leaves both monitors as they were.
    void TearDown() override {
        if (!screenNamed("B")) {
            plugInB();
            EXPECT_TRUE(waitUntil([] { return screenNamed("B") != nullptr; }));
        }
    }
};

// Qt keeps each screen's top-left corner at its physical place: 100 x 200 device-independent
// pixels into B (which starts at 1920) are 150 x 300 physical pixels into it, at (2070, 300), not
// at 1.5 times (2020, 200).
TEST_F(TwoMonitors, TheContentAreaOnTheScaledMonitorIsWhereTheWindowSystemHasIt) {
    MainWindow window{QIcon()};
    window.move(1920 + 100, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return window.screen() == screenNamed("B"); }));

    const QSize size = window.size() * 1.5;
    GeometrySnapshot geometry;
    EXPECT_TRUE(waitUntil([&] {
        geometry = *window.contentGeometry();
        return geometry.x == 2070 && geometry.y == 300;
    })) << geometry.x
        << ", " << geometry.y;
    EXPECT_EQ(geometry.width, size.width());
    EXPECT_EQ(geometry.height, size.height());
    EXPECT_EQ(geometry.scale, 1.5);
}

class Placed : public TwoMonitors {
protected:
    // Starts the placement with `bottomCentre` stored, as the program starts.
    void place(QPoint bottomCentre) {
        store.stored = bottomCentre;
        QObject::connect(&placement, &WindowPlacement::stageLayoutChanged, &placement,
                         [this](const StageLayout& l) { layout = l; });
        placement.watchWindowMoves();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool restored = false;
        placement.restoreWindowPlacement(kSprite, [&] { restored = true; });
        ASSERT_TRUE(waitUntil([&] { return restored; }));
        placement.resizeWindowToSprite(kSprite);
        ASSERT_TRUE(waitUntil([&] { return wholeInAWorkArea(); }))
            << ::testing::PrintToString(mascot());
    }

    // The mascot on screen, physical pixels, as the stage draws it from the last layout.
    QRect mascot() const {
        const qreal ratio = port.devicePixelRatio();
        const QPointF at =
            mascotOnScreen(*port.outerPosition(), *port.outerSize(), ratio, kSprite, layout);
        const int side = qRound(kSprite * ratio);
        return QRect(qRound(at.x()), qRound(at.y()), side, side);
    }
    // Shown, whole, inside the work area of a present monitor.
    bool wholeInAWorkArea() const {
        const QRect drawn = mascot();
        const QList<Monitor> monitors = port.monitors();
        return !layout.hidden && std::any_of(monitors.begin(), monitors.end(),
                                             [&](auto& m) { return m.workArea.contains(drawn); });
    }
    bool settledAt(const QRect& place) const { return wholeInAWorkArea() && mascot() == place; }

    static constexpr qreal kSprite = 128;
    MainWindow window{QIcon()};
    QtWindowPort port{window};
    MemoryAnchorStore store;
    WindowPlacement placement{port, store, SystemClock::shared()};
    StageLayout layout;
};

TEST_F(Placed, AnUnpluggedMonitorSendsTheMascotToTheOtherAndItComesBackWithIt) {
    place(QPoint(1920 + 1400, 1300));
    const QRect home = mascot();
    ASSERT_GT(home.x(), 1920);

    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (!shown)
            window.hide();
        ASSERT_TRUE(xrandr({"--delmonitor", "B"}));
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::screens().size() == 1; }));
        if (!shown)
            window.show();
        EXPECT_TRUE(waitUntil([&] { return wholeInAWorkArea(); }))
            << ::testing::PrintToString(mascot());
        EXPECT_LT(mascot().right(), 1920);

        ASSERT_TRUE(plugInB());
        EXPECT_TRUE(waitUntil([&] { return settledAt(home); }))
            << ::testing::PrintToString(mascot());
    }
}

// A panel that takes the left 300 pixels of the desktop, as a taskbar moved to the left does.
TEST_F(Placed, AGrowingTaskbarPushesTheMascotOutOfItsWay) {
    place(QPoint(200, 900));  // on A, near its left edge
    ASSERT_LT(mascot().x(), 300);

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel.setGeometry(0, 0, 300, 1080);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(run("xprop",
                    {QStringLiteral("-id"), QString::number(panel.winId()), QStringLiteral("-f"),
                     QStringLiteral("_NET_WM_STRUT"), QStringLiteral("32c"), QStringLiteral("-set"),
                     QStringLiteral("_NET_WM_STRUT"), QStringLiteral("300, 0, 0, 0")}));
    EXPECT_TRUE(waitUntil([&] {
        return screenNamed("A")->availableGeometry().x() == 300 && wholeInAWorkArea() &&
               mascot().x() >= 300;
    })) << ::testing::PrintToString(mascot());
}

}  // namespace
