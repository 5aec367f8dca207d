#pragma once

#include <QList>
#include <QRectF>

#include <functional>

class Clock;
class CommandBridge;
class QWidget;

// The window is transparent and larger than what it shows; the host lets the mouse pass through
// to the desktop everywhere except over the rectangles of the widgets marked interactive here:
// the mascot's hit box, the menu, panels, bubbles.

// Marks `widget` as taking the mouse, or no longer.
void markInteractive(QWidget& widget, bool interactive = true);
bool isInteractive(const QWidget& widget);

// The rectangles of the window's shown interactive widgets in widget-tree order, in the window's
// device-independent pixels, each grown by 4 on every side.
QList<QRectF> interactiveRegions(const QWidget& window);

// Sends the window's interactive rectangles to the host; a failure is logged.
void reportHitRegions(const QWidget& window, CommandBridge& bridge);

// Reports again whenever an interactive widget is resized, moved, shown or hidden, whenever
// widgets come or go anywhere in the window, when the window is resized, and once now. Requests
// within one event-loop turn are merged into one report. The returned operation stops it all
// and drops a waiting report; so does destroying the window.
[[nodiscard]] std::function<void()> watchHitRegions(QWidget& window, CommandBridge& bridge,
                                                    Clock& clock);
