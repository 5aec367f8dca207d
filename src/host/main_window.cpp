#include "main_window.h"

#include "app_config.h"
#include "host_logging.h"
#include "window_hints.h"
#include "window_rect.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>

MainWindow::MainWindow(const QIcon& icon)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(app_config::productName());
    setWindowIcon(icon);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Tool windows would otherwise end the application when closed; only quit does.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(app_config::kInitialWidth, app_config::kInitialHeight);

    winId();  // the native window exists from here on, so screen changes can be followed
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
        watchScreen(screen);
        emit geometryChanged();
    });
    watchScreen(windowHandle()->screen());
    windowHandle()->installEventFilter(this);
}

void MainWindow::watchScreen(QScreen* screen) {
    disconnect(m_dpiConnection);
    if (screen) {
        m_dpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                                  [this] { emit geometryChanged(); });
    }
}

bool MainWindow::showWindow() {
    show();
    return QWidget::isVisible();
}

bool MainWindow::hideWindow() {
    hide();
    return !QWidget::isVisible();
}

Result<Nothing> MainWindow::setAlwaysOnTop(bool enabled) {
    setNativeFlag(Qt::WindowStaysOnTopHint, enabled);
    if (enabled && QWidget::isVisible())
        raise();
    return Nothing{};
}

bool MainWindow::isAlwaysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void MainWindow::setNativeFlag(Qt::WindowType flag, bool on) {
    const Qt::WindowFlags flags = windowFlags().setFlag(flag, on);
    // QWidget::setWindowFlags would hide and re-create the window; the native window takes the
    // change in place, and the widget only records it.
    overrideWindowFlags(flags);
    windowHandle()->setFlags(flags);
}

std::optional<GeometrySnapshot> MainWindow::contentGeometry() const {
    const double scale = devicePixelRatioF();
    if (const auto native = platform::windowContentRect(static_cast<std::uintptr_t>(winId())))
        return GeometrySnapshot{double(native->x), double(native->y), double(native->width),
                                double(native->height), scale};
    // Where the window system cannot tell (no X server behind Qt), Qt's own mapping: each
    // screen keeps its top-left corner at its physical place and scales what lies beyond it.
    const QRect inner = QWidget::geometry();
    const QPoint origin = screen() ? screen()->geometry().topLeft() : QPoint();
    return GeometrySnapshot{origin.x() + (inner.x() - origin.x()) * scale,
                            origin.y() + (inner.y() - origin.y()) * scale, inner.width() * scale,
                            inner.height() * scale, scale};
}

void MainWindow::showEvent(QShowEvent* event) {
    // Sent before the native window is mapped: window managers drop a window's state when it is
    // withdrawn, so the taskbar exclusion is set again on every show.
    platform::excludeFromTaskbar(static_cast<std::uintptr_t>(winId()));
    QWidget::showEvent(event);
    emit shownChanged(true);
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

// Exposure reaches the native window, not the widget.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        const bool exposed = windowHandle()->isExposed();
        if (exposed && !m_exposed)
            emit mapped();
        m_exposed = exposed;
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            emit geometryChanged();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}
