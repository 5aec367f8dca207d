/*
 * Runs the Qt window port against a shown QWidget and checks what it reads, changes and reports.
 * The fixture exposes the window first, then the tests call the port or send events and watch its
 * signals with spies. Signals that come through the event loop are awaited with waitFor, while the
 * mouse events are delivered directly.
 */
#include "placement/qt_window_port.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds or 2 seconds have passed. The last check decides
// the result, so a condition met during the final round still counts.
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class QtWindowPortTest : public ::testing::Test {
protected:
    QtWindowPortTest() {
        window.resize(300, 200);
        window.move(50, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void sendMouse(QEvent::Type type, Qt::MouseButtons buttons) {
        // A move carries no button of its own, as in Qt's own events. What is held during it is
        // told by `buttons` alone.
        QMouseEvent event(type, QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }

    QWidget window;
    // Declared after the window because it refers to it: it is built later and destroyed earlier.
    QtWindowPort port{window};
};

TEST_F(QtWindowPortTest, ReadsAndChangesTheWindowInPhysicalPixels) {
    const qreal ratio = window.devicePixelRatioF();
    EXPECT_EQ(port.outerSize(), QSize(300, 200) * ratio);
    // Scaling the position by the ratio alone holds on a screen whose origin is (0, 0).
    EXPECT_EQ(port.outerPosition(), QPoint(50, 60) * ratio);

    QSignalSpy moved(&port, &WindowPort::moved);
    ASSERT_TRUE(port.setPosition(QPoint(120, 130)));
    ASSERT_TRUE(waitFor([&] { return !moved.isEmpty(); }));
    EXPECT_EQ(moved.last().at(0).toPoint(), QPoint(120, 130));
    EXPECT_EQ(port.outerPosition(), QPoint(120, 130));

    ASSERT_TRUE(port.setSize(QSize(344, 468)));
    EXPECT_EQ(port.outerSize(), QSize(344, 468));

    ASSERT_FALSE(port.monitors().isEmpty());
    ASSERT_TRUE(port.primaryMonitor());
    EXPECT_TRUE(port.primaryMonitor()->rect.contains(port.primaryMonitor()->workArea));
}

TEST_F(QtWindowPortTest, ReportsPaintsThatItAskedFor) {
    QSignalSpy painted(&port, &WindowPort::painted);
    QCoreApplication::processEvents();
    // Showing the window may have caused paints of its own, which must not count below.
    painted.clear();

    window.update();
    // Expected to fail, so this wait takes the full 2 seconds.
    EXPECT_FALSE(waitFor([&] { return !painted.isEmpty(); })) << "a paint nobody asked for";
    port.requestPaint();
    EXPECT_TRUE(waitFor([&] { return !painted.isEmpty(); }));
}

TEST_F(QtWindowPortTest, ReportsTheEndOfAPressOnlyWhileTracking) {
    QSignalSpy released(&port, &WindowPort::mouseReleased);
    QSignalSpy movedFree(&port, &WindowPort::mouseMovedWithoutButton);

    sendMouse(QEvent::MouseButtonRelease, Qt::NoButton);
    sendMouse(QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(released.count() + movedFree.count(), 0);

    port.setPointerTracking(true);
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, Qt::LeftButton);
    EXPECT_EQ(released.count() + movedFree.count(), 0);
    sendMouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(released.count(), 1);
    sendMouse(QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(movedFree.count(), 1);

    port.setPointerTracking(false);
    sendMouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(released.count(), 1);
}

}  // namespace
