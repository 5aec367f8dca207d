#include "pixel_ratio_watch.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

PixelRatioWatch::PixelRatioWatch(QWidget& widget, std::function<void(qreal)> changed)
    : m_widget(widget), m_changed(std::move(changed)), m_ratio(widget.devicePixelRatioF()) {
    m_widget.installEventFilter(this);
    followScreen();
}

PixelRatioWatch::~PixelRatioWatch() {
    m_widget.removeEventFilter(this);
}

bool PixelRatioWatch::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        // Qt tells every widget of a window that moved to another screen this way.
        case QEvent::ScreenChangeInternal:
        // Until its window exists, a widget takes the ratio of the screen it would open on.
        case QEvent::Show:
        case QEvent::ParentChange:
            followScreen();
            check();
            break;
        default:
            break;
    }
    return false;
}

// A screen whose scale setting changes keeps the window but changes the ratio under it.
void PixelRatioWatch::followScreen() {
    QScreen* screen = m_widget.screen();
    if (screen == m_screen)
        return;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (!screen)
        return;
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &PixelRatioWatch::check);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &PixelRatioWatch::check);
    connect(screen, &QScreen::geometryChanged, this, &PixelRatioWatch::check);
}

void PixelRatioWatch::check() {
    const qreal ratio = m_widget.devicePixelRatioF();
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    m_changed(ratio);
}
