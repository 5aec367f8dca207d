#pragma once

#include "placement/screen_mapping.h"
#include "placement/window_port.h"

#include <string>
#include <vector>

// A window on fake monitors. Everything that changes the window, and every paint request, is
// written to `log`; tests may write their own entries between them.
class FakeWindowPort final : public WindowPort {
public:
    QPoint position{100, 100};
    QSize size{344, 468};
    QList<Monitor> monitorList;
    std::optional<Monitor> primary;
    qreal ratio = 1;
    std::vector<std::string> log;
    bool failRead = false;
    bool failSetPosition = false;
    bool tracking = false;
    bool paintRequested = false;
    bool buttonHeld = false;
    // Like Qt, which places windows in device-independent pixels on a screen at (0, 0).
    bool logicalPositions = false;

    std::optional<QPoint> outerPosition() const override {
        return failRead ? std::nullopt : std::optional(position);
    }
    std::optional<QSize> outerSize() const override {
        return failRead ? std::nullopt : std::optional(size);
    }
    bool setPosition(QPoint to) override {
        log.push_back("setPosition " + text(to));
        if (failSetPosition)
            return false;
        position = reachablePosition(to);
        emit moved(position);  // like a real window, which reports its own moves
        return true;
    }
    bool setSize(QSize to) override {
        log.push_back("setSize " + std::to_string(to.width()) + "x" + std::to_string(to.height()));
        size = to;
        return true;
    }
    QPoint reachablePosition(QPoint to) const override {
        if (!logicalPositions)
            return to;
        const ScreenScale screen{QRect(0, 0, 4000, 4000), ratio};
        return toPhysical(toLogical(to, screen), screen);
    }
    QList<Monitor> monitors() const override { return monitorList; }
    std::optional<Monitor> primaryMonitor() const override { return primary; }
    qreal devicePixelRatio() const override { return ratio; }
    bool startDragging() override { return true; }
    void setPointerTracking(bool on) override { tracking = on; }
    void requestPaint() override {
        log.push_back("paint");
        paintRequested = true;
    }

    void askPrimaryButtonHeld(std::function<void(bool held)> answer) override {
        answer(buttonHeld);
    }

    // Paints while paints are asked for.
    void paintAll() {
        while (std::exchange(paintRequested, false))
            emit painted();
    }
    // The system moves the window, in a drag or on its own.
    void moveBySystem(QPoint to) {
        position = to;
        emit moved(to);
    }
    void releaseButton() {
        if (tracking)
            emit mouseReleased();
    }
    void moveMouseWithoutButton() {
        if (tracking)
            emit mouseMovedWithoutButton();
    }

    static std::string text(QPoint p) {
        return std::to_string(p.x()) + "," + std::to_string(p.y());
    }
};
