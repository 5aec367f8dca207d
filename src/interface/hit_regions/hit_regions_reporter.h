#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <memory>

class Clock;
class HostClient;
class QWidget;
class Timer;

// The window is transparent and larger than what it shows; the host lets the mouse pass through
// to the desktop everywhere except over the rectangles of the widgets marked interactive here:
// the mascot's hit box, the menu, panels, bubbles.

// Marks `widget` as taking the mouse, or no longer.
void markInteractive(QWidget& widget, bool interactive = true);
bool isInteractive(const QWidget& widget);

// The rectangles of the window's shown interactive widgets in widget-tree order, in the window's
// device-independent pixels, each grown by 4 on every side.
QList<QRectF> interactiveRegions(const QWidget& window);

// Sends the window's interactive rectangles to the host.
void reportHitRegions(const QWidget& window, HostClient& host);

// Reports again whenever an interactive widget is resized, moved, shown or hidden, whenever
// widgets come or go anywhere in the window, when the window is resized, and once at the next
// turn. Requests within one event-loop turn are merged into one report. A child of the window:
// deleting it, or the window, stops it all and drops a waiting report.
class HitRegionsWatcher final : public QObject {
    Q_OBJECT
public:
    HitRegionsWatcher(QWidget& window, HostClient& host, Clock& clock);
    ~HitRegionsWatcher() override;

    // Reports at the next turn, merged with whatever else comes meanwhile.
    void requestReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestRescan();
    void report();
    void watchAll();
    void unwatchAll();

    QWidget& m_window;
    HostClient& m_host;
    std::unique_ptr<Timer> m_timer;
    QHash<const QObject*, QPointer<QWidget>> m_watched;
    QSet<const QObject*> m_marked;
    bool m_rescan = false;
};
