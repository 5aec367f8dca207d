#pragma once

#include "shell/kit/bubble_frame.h"

#include <QStringList>

#include <memory>

class ActionButton;
class Clock;
class QLabel;
class Timer;

// The speech bubble: the message in one semibold paragraph and, when it has actions, a row of
// buttons under it in the order given. It pops in from 60 % of its size in three steps over
// 150 ms, timed by the clock it is given.
class SpeechBubble final : public BubbleFrame {
    Q_OBJECT
public:
    explicit SpeechBubble(Clock& clock, QWidget* parent = nullptr);
    ~SpeechBubble() override;

    // Shown as plain text; line breaks and runs of spaces read as single spaces.
    void setText(const QString& text);
    QString text() const;
    // One button per label, left to right, wrapping onto further rows when they do not fit.
    void setActions(const QStringList& labels);
    QStringList actions() const;
    // Tells screen readers of the message on show, even while another program is active;
    // `appeared` when the bubble showed just now rather than took a new message.
    void announce(bool appeared);
    // Gives the keyboard focus to the first button, when there is one.
    void focusFirstAction();

    // Starts the pop-in again from its smallest size.
    void popIn();
    // The drawn size relative to the full size: 0.6 at the start of the pop-in, 1 at its end.
    qreal scale() const;

signals:
    void actionPressed(const QString& label);

private:
    class PopInEffect;

    void fitWidth();
    void popInStep();

    QLabel* m_text;
    QWidget* m_actionRows;
    QList<ActionButton*> m_buttons;
    PopInEffect* m_effect;
    std::unique_ptr<Timer> m_popInTimer;
    int m_popInStep = 0;
};
