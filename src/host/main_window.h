#pragma once

#include "window_control.h"

#include <QWidget>

// The companion's one window: transparent, frameless, always on top, off the taskbar, never
// taking the focus when it appears. The interface fills it; the host's services act on it
// through WindowControl.
class MainWindow final : public QWidget, public WindowControl {
    Q_OBJECT
public:
    explicit MainWindow(const QIcon& icon);

    bool isVisible() const override { return QWidget::isVisible(); }
    bool showWindow() override;
    bool hideWindow() override;
    Result<Nothing> setAlwaysOnTop(bool enabled) override;
    bool isAlwaysOnTop() const override;
    std::optional<GeometrySnapshot> contentGeometry() const override;

signals:
    // Moved, resized or moved to a screen with another scale.
    void geometryChanged();
    void shownChanged(bool shown);
    // On screen after being shown: the window manager has taken the window in by now, and what
    // it read from the window when it did is settled.
    void mapped();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Changes one flag of the native window without re-creating or hiding it.
    void setNativeFlag(Qt::WindowType flag, bool on);
    void watchScreen(QScreen* screen);

    QMetaObject::Connection m_dpiConnection;
    bool m_exposed = false;
};
