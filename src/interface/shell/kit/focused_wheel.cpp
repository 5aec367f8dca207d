#include "focused_wheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace {

// A control whose value a turn of the wheel would change; scroll bars are there to be scrolled.
QWidget* valueControl(QObject* object) {
    if (qobject_cast<QScrollBar*>(object) != nullptr)
        return nullptr;
    if (qobject_cast<QAbstractSlider*>(object) != nullptr ||
        qobject_cast<QComboBox*>(object) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(object) != nullptr)
        return static_cast<QWidget*>(object);
    return nullptr;
}

}  // namespace

bool FocusedWheel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish)
        return false;
    QWidget* control = valueControl(watched);
    if (control == nullptr)
        return false;
    if (event->type() == QEvent::Polish) {
        if (control->focusPolicy() == Qt::WheelFocus)
            control->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (control->hasFocus())
        return false;
    // Left unaccepted, the wheel travels on to the parents, up to the scroll area around them.
    event->ignore();
    return true;
}
