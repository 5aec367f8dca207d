#include "enter_presses_buttons.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        // A dialog (the file chooser) keeps its own default button for Enter in its fields.
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && !qobject_cast<QDialog*>(button->window()))
            button->setAutoDefault(true);
    }
    return false;
}
