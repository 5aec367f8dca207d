#pragma once

#include "shell/kit/bubble_frame.h"

class QPushButton;

// The focus pill: a small bubble that is a button, "⏱️ " and the running block's countdown.
class FocusPill final : public BubbleFrame {
    Q_OBJECT
public:
    explicit FocusPill(QWidget* parent = nullptr);

    // The countdown as minutes, a colon and two-digit seconds.
    void setCountdown(const QString& countdown);
    QPushButton* button() const { return m_button; }

signals:
    void pressed();

private:
    QPushButton* m_button;
};
