#include "qt_window_port.h"

#include "host_client.h"
#include "pixel_rounding.h"
#include "screen_mapping.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace {

ScreenScale scaleOf(const QScreen* screen) {
    return {screen->geometry(), screen->devicePixelRatio()};
}

QList<ScreenScale> allScreens() {
    QList<ScreenScale> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(scaleOf(screen));
    return screens;
}

Monitor monitorOf(const QScreen* screen) {
    const ScreenScale scale = scaleOf(screen);
    // The work area is scaled about the whole screen's origin, not its own corner: a bar 40 wide
    // on the left at ratio 1.5 puts it 60 physical pixels in.
    return {toPhysical(screen->geometry(), scale), toPhysical(screen->availableGeometry(), scale)};
}

}  // namespace

QtWindowPort::QtWindowPort(QWidget& window, HostClient* host, QObject* parent)
    : WindowPort(parent), m_window(&window), m_host(host) {
    window.installEventFilter(this);
    for (QScreen* screen : QGuiApplication::screens())
        watchMonitor(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchMonitor(screen);
        emit monitorsChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &WindowPort::monitorsChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &WindowPort::monitorsChanged);
    // On another monitor the window has another scale, and so another size in physical pixels.
    if (QWindow* handle = window.windowHandle())
        connect(handle, &QWindow::screenChanged, this, &WindowPort::monitorsChanged);
}

// Qt reports a scale change as a change of the logical DPI; a taskbar that moves, grows or hides
// itself as a change of the available geometry.
void QtWindowPort::watchMonitor(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &WindowPort::monitorsChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &WindowPort::monitorsChanged);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &WindowPort::monitorsChanged);
}

QtWindowPort::~QtWindowPort() {
    setPointerTracking(false);
    if (m_window)
        m_window->removeEventFilter(this);
}

std::optional<QPoint> QtWindowPort::outerPosition() const {
    if (!m_window || !m_window->screen())
        return std::nullopt;
    const QPoint logical = m_window->pos();
    const ScreenScale own = scaleOf(m_window->screen());
    // The lookup may return a reference into the temporary list, which lives only until this full
    // expression ends, so the result must not be kept in a reference.
    return toPhysical(logical, screenAtLogical(logical, allScreens(), own));
}

std::optional<QSize> QtWindowPort::outerSize() const {
    if (!m_window)
        return std::nullopt;
    const qreal ratio = m_window->devicePixelRatioF();
    return QSize(roundHalfUp(m_window->width() * ratio), roundHalfUp(m_window->height() * ratio));
}

// True means the move was asked for, not that the window stands exactly there; reachablePosition()
// tells which pixel the rounding leads to.
bool QtWindowPort::setPosition(QPoint position) {
    if (!m_window || !m_window->screen())
        return false;
    const ScreenScale own = scaleOf(m_window->screen());
    m_window->move(toLogical(position, screenAtPhysical(position, allScreens(), own)));
    return true;
}

// Runs the same rounding as setPosition() and then outerPosition(), without moving anything. At
// ratio 1.5 on a screen at 0, physical 100 becomes logical 67, which reads back as 101. The screen
// is looked up again on the way back because the rounded point may fall on another one.
QPoint QtWindowPort::reachablePosition(QPoint position) const {
    if (!m_window || !m_window->screen())
        return position;
    const QList<ScreenScale> screens = allScreens();
    const ScreenScale own = scaleOf(m_window->screen());
    const QPoint logical = toLogical(position, screenAtPhysical(position, screens, own));
    return toPhysical(logical, screenAtLogical(logical, screens, own));
}

bool QtWindowPort::setSize(QSize size) {
    if (!m_window || size.isEmpty())
        return false;
    const qreal ratio = m_window->devicePixelRatioF();
    // The main window has a fixed size (users cannot resize it), so the size is fixed anew.
    m_window->setFixedSize(roundHalfUp(size.width() / ratio), roundHalfUp(size.height() / ratio));
    return true;
}

QList<Monitor> QtWindowPort::monitors() const {
    QList<Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(monitorOf(screen));
    return monitors;
}

std::optional<Monitor> QtWindowPort::primaryMonitor() const {
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return monitorOf(primary);
    return std::nullopt;
}

qreal QtWindowPort::devicePixelRatio() const {
    return m_window ? m_window->devicePixelRatioF() : 1.0;
}

bool QtWindowPort::startDragging() {
    // A widget has no window handle until its native window is created; the drag then reports
    // false.
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    return handle && handle->startSystemMove();
}

void QtWindowPort::setPointerTracking(bool on) {
    // Repeating the current state does nothing, so callers can switch tracking off without knowing
    // whether it was on.
    if (on == m_tracking)
        return;
    m_tracking = on;
    // On the application rather than the native window, which may not exist yet.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void QtWindowPort::requestPaint() {
    if (!m_window)
        return;
    // A flag rather than a count: several requests before the next paint give a single `painted`.
    m_paintRequested = true;
    m_window->update();
}

// Without a host the answer runs inside this call, so the caller must be ready for it before
// asking.
void QtWindowPort::askPrimaryButtonHeld(std::function<void(bool held)> answer) {
    if (m_host)
        m_host->primaryButtonHeld(this, std::move(answer));
    else
        answer(false);
}

bool QtWindowPort::eventFilter(QObject* watched, QEvent* event) {
    if (m_window && watched == m_window) {
        if (event->type() == QEvent::Move) {
            if (const auto position = outerPosition())
                emit moved(*position);
        } else if (event->type() == QEvent::Paint && std::exchange(m_paintRequested, false)) {
            // The paint event comes before the painting itself; report once it is done. Only
            // asked-for paints are reported: the animation repaints many times a second.
            QMetaObject::invokeMethod(this, &WindowPort::painted, Qt::QueuedConnection);
        }
    }
    if (m_tracking)
        filterPointer(watched, event);
    // Events are only observed; returning true would keep them from the widgets.
    return false;
}

void QtWindowPort::filterPointer(QObject* watched, QEvent* event) {
    // Every mouse event of the window passes its native window before the widget it is meant
    // for, so watching only that object sees each one once.
    if (!m_window || watched != m_window->windowHandle())
        return;
    if (event->type() == QEvent::MouseButtonRelease)
        emit mouseReleased();
    else if (event->type() == QEvent::MouseMove &&
             static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
        emit mouseMovedWithoutButton();
}
