/*
 * Turns on autoDefault as each push button is polished, before it is first shown, and returns
 * false so the event still reaches the widget.
 */
#include "enter_presses_buttons.h"

#include <QEvent>
#include <QPushButton>

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->setAutoDefault(true);
    }
    return false;
}
