#pragma once

#include "monitor.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

// The window operations that placement performs, so that it runs against a fake window and fake
// monitors in tests. Positions, sizes and monitor rectangles are physical pixels.
class WindowPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // None when the window cannot tell.
    virtual std::optional<QPoint> outerPosition() const = 0;
    virtual std::optional<QSize> outerSize() const = 0;
    // False when the window refused.
    virtual bool setPosition(QPoint position) = 0;
    virtual bool setSize(QSize size) = 0;
    // The position the window really takes when asked for `position`: Qt places windows in
    // device-independent pixels, so at fractional ratios some physical positions cannot be had.
    virtual QPoint reachablePosition(QPoint position) const = 0;
    virtual QList<Monitor> monitors() const = 0;
    virtual std::optional<Monitor> primaryMonitor() const = 0;
    // Physical pixels per device-independent pixel where the window stands.
    virtual qreal devicePixelRatio() const = 0;
    // Hands the window to the system's own move loop; false when the system declined.
    virtual bool startDragging() = 0;
    // While on, the two pointer signals below are emitted.
    virtual void setPointerTracking(bool on) = 0;
    // Asks for a repaint of the window; `painted` follows the paint that answers it.
    virtual void requestPaint() = 0;
    // Whether the primary button is held down, as the system sees it: also while its move loop
    // holds the pointer and the window hears nothing. Answered later; false when unknown.
    virtual void askPrimaryButtonHeld(std::function<void(bool held)> answer) = 0;

signals:
    void moved(QPoint position);
    // A monitor came or went, or one's size, scale or work area changed.
    void monitorsChanged();
    void painted();
    void mouseMovedWithoutButton();
    void mouseReleased();
};
