#pragma once

#include <QPushButton>

// The title of a section that folds open and shut when pressed (checked while open): screen
// readers hear it as a button that is expanded or collapsed.
class FoldButton final : public QPushButton {
    Q_OBJECT
public:
    explicit FoldButton(const QString& text, QWidget* parent = nullptr)
        : QPushButton(text, parent) {
        setCheckable(true);
    }
};
