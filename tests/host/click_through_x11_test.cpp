#include "click_through_poller.h"
#include "click_through_shape.h"
#include "main_window.h"
#include "pointer_window.h"
#include "wait_until.h"

#include <QMouseEvent>
#include <QProcess>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Counts the mouse presses a widget receives. A press soon after the last one at the same spot
// arrives as a double click, even when the last one went to another window of this process.
class PressCounter final : public QObject {
public:
    explicit PressCounter(QWidget* widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick)
            ++presses;
        return false;
    }
};

void clickAt(QPoint screenPoint) {
    QProcess::execute(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
         QString::number(screenPoint.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void moveTo(QPoint screenPoint) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                       QString::number(screenPoint.y())});
}

// A plain window below, and the companion's window shown over part of it at a known place.
struct Desk {
    QWidget below;
    MainWindow window{QIcon()};
    static constexpr QPoint kWindowAt{400, 350};

    // False, with the reason added to the test, when either did not come up where it should.
    bool show(std::optional<QSize> windowSize = std::nullopt) {
        below.setWindowTitle(QStringLiteral("below"));
        below.setGeometry(300, 300, 400, 400);
        below.show();
        if (!QTest::qWaitForWindowExposed(&below)) {
            ADD_FAILURE() << "the window below did not show";
            return false;
        }
        window.move(kWindowAt);
        if (windowSize)
            window.resize(*windowSize);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window) ||
            !waitUntil([&] { return window.pos() == kWindowAt; })) {
            ADD_FAILURE() << "the window manager placed the window elsewhere";
            return false;
        }
        return true;
    }
};

TEST(ClickThroughOnX11, ClicksPassToTheWindowBelowExceptOverReportedRectangles) {
    Desk desk;
    ASSERT_TRUE(desk.show());
    QWidget& below = desk.below;
    MainWindow& window = desk.window;

    WindowGeometry geometry;
    HitRegions regions;
    const auto refresh = [&] { geometry.store(*window.contentGeometry()); };
    QObject::connect(&window, &MainWindow::geometryChanged, &window, refresh);
    refresh();
    NativePointerSwitch pointer(static_cast<std::uintptr_t>(window.winId()));
    ClickThroughPoller poller(pointer, geometry, regions);
    poller.start();

    PressCounter belowPresses(&below), windowPresses(&window);
    const QPoint inside = window.geometry().center();

    // Nothing reported: the click lands on the window underneath.
    QProcess::execute(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y())});
    EXPECT_TRUE(waitUntil([&] { return windowUnderPointer() == below.winId(); }));
    clickAt(inside);
    EXPECT_TRUE(waitUntil([&] { return belowPresses.presses == 1; }));
    EXPECT_EQ(windowPresses.presses, 0);

    // The whole window reported as interactive: it takes the click itself.
    regions.replace({Rect{0, 0, double(window.width()), double(window.height())}},
                    window.devicePixelRatioF());
    EXPECT_TRUE(waitUntil([&] { return windowUnderPointer() == window.winId(); }));
    clickAt(inside);
    EXPECT_TRUE(waitUntil([&] { return windowPresses.presses == 1; }));
    EXPECT_EQ(belowPresses.presses, 1);
}

// With the input shape nothing follows the pointer: the server sends each click by itself.
TEST(ClickThroughOnX11, TheInputShapeTakesClicksOverTheRectanglesOnly) {
    Desk desk;
    ASSERT_TRUE(desk.show(QSize(200, 100)));
    QWidget& below = desk.below;
    MainWindow& window = desk.window;

    WindowGeometry geometry;
    geometry.store(*window.contentGeometry());
    HitRegions regions;
    NativePointerSwitch pointer(static_cast<std::uintptr_t>(window.winId()));
    ASSERT_TRUE(pointer.shapesInput());
    ClickThroughShape shape(pointer, geometry, regions);
    QObject::connect(&window, &MainWindow::mapped, &window, [&] { shape.reapply(); });
    PressCounter belowPresses(&below), windowPresses(&window);

    const double ratio = window.devicePixelRatioF();
    // Points of the window, read where the window is at the time: the window manager may place
    // a window it takes back in again a moment later.
    const QPoint left(20, 50), right(180, 50);
    const auto landsOn = [&](QPoint inWindow, const QWidget& expected) {
        const int wasBelow = belowPresses.presses, wasWindow = windowPresses.presses;
        const auto point = [&] { return window.geometry().topLeft() + inWindow; };
        const bool toWindow = &expected == &window;
        // A click on the window below raises it, and after a hide and show the window manager
        // may no longer keep this window above it: stacking is not what is tested here.
        window.raise();
        const bool under = waitUntil([&] {
            moveTo(point());
            return windowUnderPointer() == expected.winId();
        });
        if (!under) {
            ADD_FAILURE() << "under the pointer at " << point().x() << "," << point().y()
                          << " is not the " << (toWindow ? "window" : "window below")
                          << "; the window is at " << window.x() << "," << window.y();
            return false;
        }
        clickAt(point());
        return waitUntil([&] {
            return windowPresses.presses == wasWindow + (toWindow ? 1 : 0) &&
                   belowPresses.presses == wasBelow + (toWindow ? 0 : 1);
        });
    };

    shape.update();
    EXPECT_TRUE(landsOn(left, below)) << "nothing reported: everything passes";

    regions.replace({Rect{0, 0, 100, 100}}, ratio);
    shape.update();
    EXPECT_TRUE(landsOn(left, window));
    EXPECT_TRUE(landsOn(right, below));

    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return window.pos() == Desk::kWindowAt; }))
        << "the window manager placed it elsewhere";
    EXPECT_TRUE(landsOn(left, window)) << "the shape outlasts hiding";
    EXPECT_TRUE(landsOn(right, below));

    regions.replace({Rect{100, 0, 100, 100}}, ratio);
    shape.update();
    EXPECT_TRUE(landsOn(right, window)) << "a new report moves the shape";
    EXPECT_TRUE(landsOn(left, below));
}

}  // namespace
