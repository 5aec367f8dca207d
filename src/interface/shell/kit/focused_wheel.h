#pragma once

#include <QObject>

// Keeps the mouse wheel from changing a value nobody chose: sliders, combo boxes, spin boxes and
// date fields take the wheel only while they have the keyboard focus. Otherwise the wheel goes on
// to what holds them, so scrolling a panel scrolls it wherever the pointer stands. The wheel no
// longer gives these controls the focus either. Watches every widget of the application it is
// installed on.
class FocusedWheel final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
