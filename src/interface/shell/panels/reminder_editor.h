#pragma once

#include <QFrame>

#include <optional>

class Clock;
class QDateTimeEdit;
class QPushButton;

// The box under a note where its reminder is chosen: in 30 minutes, in an hour, tomorrow at 9:00,
// or at a date and time of the user's own; and, when the note has one, cleared.
class ReminderEditor final : public QFrame {
    Q_OBJECT
public:
    // The field starts at `remindAt`, or an hour from now when the note has no reminder.
    ReminderEditor(const Clock& clock, std::optional<qint64> remindAt, QWidget* parent = nullptr);

    // "En 30 min", where the keyboard starts.
    QPushButton* firstChoice() const { return m_firstChoice; }

signals:
    // The chosen time in milliseconds since 1970-01-01 UTC; none clears the reminder.
    void chosen(std::optional<qint64> atMs);

private:
    void updateSave();

    const Clock& m_clock;
    QDateTimeEdit* m_field;
    QPushButton* m_save;
    QPushButton* m_firstChoice = nullptr;
};
