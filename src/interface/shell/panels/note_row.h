#pragma once

#include "companion/note_record.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// One note of the notes panel: its check box, its tag's colour, its text with the reminder under
// it, and the buttons that open its reminder editor and delete it.
class NoteRow final : public QWidget {
    Q_OBJECT
public:
    NoteRow(const NoteRecord& note, qint64 nowMs, QWidget* parent = nullptr);

    enum class Control { Done, Remind, Delete };

    const NoteRecord& note() const { return m_note; }
    // None for "Recordarme" while the note is done.
    QWidget* control(Control control) const;
    QString shownText() const;

signals:
    void doneToggled();
    void remindPressed();
    void deletePressed();

private:
    class WrappedText;
    class ReminderButton;

    NoteRecord m_note;
    QCheckBox* m_done;
    WrappedText* m_text;
    QLabel* m_reminder = nullptr;
    QPushButton* m_remind = nullptr;
    QPushButton* m_delete;
};
