#pragma once

#include <QObject>

// Installed on the application: a key press or release meant for a control that is not on
// screen is dropped, so that no key ever changes a setting the person cannot see.
class KeysOnScreenOnly final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
