#pragma once

#include <QPushButton>

// A checkable button that is one of a group of exclusive choices, such as a filter: screen
// readers hear it as a radio button, checked while it is the choice.
class ChoiceButton final : public QPushButton {
    Q_OBJECT
public:
    ChoiceButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr)
        : QPushButton(icon, text, parent) {
        setCheckable(true);
    }
};
