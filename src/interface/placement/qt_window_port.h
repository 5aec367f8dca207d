#pragma once

#include "window_port.h"

#include <QPointer>
#include <QWidget>

class HostClient;
class QScreen;

// The window port over the main window. Qt speaks device-independent pixels; this converts them
// to physical pixels about the origin of the screen each point lies on, as Qt itself does.
class QtWindowPort final : public WindowPort {
    Q_OBJECT
public:
    // `host` answers for the system's pointer; without one the button never counts as held.
    explicit QtWindowPort(QWidget& window, HostClient* host = nullptr, QObject* parent = nullptr);
    ~QtWindowPort() override;

    std::optional<QPoint> outerPosition() const override;
    std::optional<QSize> outerSize() const override;
    bool setPosition(QPoint position) override;
    bool setSize(QSize size) override;
    QPoint reachablePosition(QPoint position) const override;
    QList<Monitor> monitors() const override;
    std::optional<Monitor> primaryMonitor() const override;
    qreal devicePixelRatio() const override;
    bool startDragging() override;
    void setPointerTracking(bool on) override;
    void requestPaint() override;
    void askPrimaryButtonHeld(std::function<void(bool held)> answer) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterPointer(QObject* watched, QEvent* event);
    void watchMonitor(QScreen* screen);

    QPointer<QWidget> m_window;
    HostClient* m_host;
    bool m_tracking = false;
    bool m_paintRequested = false;
};
