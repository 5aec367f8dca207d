#include "hit_regions_reporter.h"

#include "clock.h"
#include "host_client.h"

#include <QChildEvent>
#include <QDynamicPropertyChangeEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

constexpr char kInteractiveProperty[] = "hit";
// Grown so that a pointer just outside a control still reaches it instead of the desktop.
constexpr double kMargin = 4;

// Calls `visit` on `widget` and every widget below it in tree order, leaving out separate
// windows (popups, dialogs), which are not part of this window's content.
template <typename Widget, typename Visit>
void forEachInWindow(Widget& widget, const Visit& visit, bool shownOnly) {
    visit(widget);
    for (QObject* child : widget.children()) {
        Widget* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget || childWidget->isWindow() || (shownOnly && childWidget->isHidden()))
            continue;
        forEachInWindow(*childWidget, visit, shownOnly);
    }
}

}  // namespace

void markInteractive(QWidget& widget, bool interactive) {
    widget.setProperty(kInteractiveProperty, interactive ? QVariant(true) : QVariant());
}

bool isInteractive(const QWidget& widget) {
    return widget.property(kInteractiveProperty).toBool();
}

QList<QRectF> interactiveRegions(const QWidget& window) {
    QList<QRectF> regions;
    forEachInWindow(
        window,
        [&](const QWidget& widget) {
            if (!isInteractive(widget))
                return;
            const QRectF rect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
            regions.append(rect.adjusted(-kMargin, -kMargin, kMargin, kMargin));
        },
        true);
    return regions;
}

void reportHitRegions(const QWidget& window, HostClient& host) {
    host.setHitRegions(interactiveRegions(window), window.devicePixelRatioF());
}

HitRegionsWatcher::HitRegionsWatcher(QWidget& window, HostClient& host, Clock& clock)
    : QObject(&window), m_window(window), m_host(host), m_timer(clock.createTimer()) {
    watchAll();
    requestReport();
}

HitRegionsWatcher::~HitRegionsWatcher() {
    m_timer->stop();
    unwatchAll();
}

bool HitRegionsWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (static_cast<QChildEvent*>(event)->child()->isWidgetType())
                requestRescan();
            break;
        // A widget being destroyed is no longer a widget by now; it is known by its address.
        case QEvent::ChildRemoved:
            if (m_watched.contains(static_cast<QChildEvent*>(event)->child()))
                requestRescan();
            break;
        case QEvent::DynamicPropertyChange:
            if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
                kInteractiveProperty)
                requestRescan();
            break;
        case QEvent::Resize:
            if (watched == &m_window || m_marked.contains(watched))
                requestReport();
            break;
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            if (m_marked.contains(watched))
                requestReport();
            break;
        default:
            break;
    }
    return false;
}

// A widget that is just being added is not marked yet: which widgets are marked is looked at
// again when the report is due.
void HitRegionsWatcher::requestRescan() {
    m_rescan = true;
    requestReport();
}

void HitRegionsWatcher::requestReport() {
    m_timer->start(0, [this] { report(); });
}

void HitRegionsWatcher::report() {
    if (m_rescan) {
        m_rescan = false;
        unwatchAll();
        watchAll();
    }
    reportHitRegions(m_window, m_host);
}

// Every widget is watched for children coming and going; hidden ones too, since marked ones
// among them count once shown.
void HitRegionsWatcher::watchAll() {
    forEachInWindow(
        m_window,
        [this](QWidget& widget) {
            widget.installEventFilter(this);
            m_watched.insert(&widget, &widget);
            if (isInteractive(widget))
                m_marked.insert(&widget);
        },
        false);
}

void HitRegionsWatcher::unwatchAll() {
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    m_marked.clear();
}
