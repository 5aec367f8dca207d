#pragma once

#include "companion/focus_block.h"

#include <QWidget>

#include <optional>

class ActionButton;
class ReaderCountdown;
class QLabel;
class TabularLabel;

// The content of the focus panel. With no block running: the question and a button for each
// length a block can have. With a block: its countdown, what it is worth, and the button that
// cancels it. The panel keeps no time; whoever holds the block sets the countdown every second,
// and screen readers hear it once a minute or when the person comes to it.
class FocusPanel final : public QWidget {
    Q_OBJECT
public:
    explicit FocusPanel(QWidget* parent = nullptr);

    void setBlock(const std::optional<FocusBlock>& block);
    // The time left, as minutes, a colon and two-digit seconds.
    void setCountdown(const QString& countdown);

    bool showsBlock() const { return m_block.has_value(); }
    QString countdown() const;
    // The muted line under the countdown.
    QString blockLine() const;

signals:
    void durationChosen(qint64 minutes);
    void cancelPressed();

private:
    class DurationButton;

    std::optional<FocusBlock> m_block;
    QWidget* m_choices;
    QWidget* m_running;
    TabularLabel* m_countdown;
    ReaderCountdown* m_countdownReader;
    QLabel* m_blockLine;
    ActionButton* m_cancel;
};
