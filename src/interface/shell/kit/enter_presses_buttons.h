#pragma once

#include <QObject>

// Enter presses the push button that has the keyboard focus, as Space does. Qt's buttons take
// Enter only inside dialogs unless told otherwise; this tells every push button of the
// application it is installed on, outside dialogs.
class EnterPressesButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
