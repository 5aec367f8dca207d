#pragma once

#include "shell/kit/bubble_frame.h"

class ReaderCountdown;
class QPushButton;

// The focus pill: a small bubble that is a button, "⏱️ " and the running block's countdown.
// Screen readers hear the countdown once a minute, and exactly when the button takes focus.
class FocusPill final : public BubbleFrame {
    Q_OBJECT
public:
    explicit FocusPill(QWidget* parent = nullptr);

    // The countdown as minutes, a colon and two-digit seconds.
    void setCountdown(const QString& countdown);
    QPushButton* button() const;
    // What the button shows.
    QString text() const;

signals:
    void pressed();

private:
    class CountdownButton;

    // The names screen readers read for the pill and its button.
    void nameWith(const QString& countdown);

    CountdownButton* m_button;
    ReaderCountdown* m_reader;
};
