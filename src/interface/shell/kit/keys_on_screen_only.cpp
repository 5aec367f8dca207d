#include "keys_on_screen_only.h"

#include <QEvent>
#include <QWidget>

bool KeysOnScreenOnly::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // Within a window on screen: a window that does not show gets no keys from the person.
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && !widget->isVisible() && widget->window()->isVisible();
}
