#pragma once

#include "companion/db_result.h"
#include "companion/note_record.h"
#include "note_row.h"
#include "shell/kit/panel_room.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class Clock;
class LocalDatabase;
class NoticeRow;
class NotesList;
class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReminderEditor;
class SettingsStore;
class Timer;

// The content of the notes panel: one day's notes, today's first. The user moves between days up
// to today, adds a note with a tag to the day shown, filters by tag, ticks notes off, deletes
// them and sets or clears their reminders. Every change is written to the database and the day
// read again; when a write fails, nothing else changes and a line under the field says which.
class NotesPanel final : public QWidget, public PanelRoom {
    Q_OBJECT
public:
    NotesPanel(LocalDatabase& database, SettingsStore& settings, Clock& clock,
               QWidget* parent = nullptr);
    // A note still offered back with "Deshacer" is deleted now.
    ~NotesPanel() override;

    const QString& shownDay() const { return m_day; }
    QString dayTitle() const;
    // The rows made so far, in the list's order: the first batch, more as the list scrolls.
    QList<NoteRow*> rows() const;
    // "Nota borrada." with "Deshacer", while a deleted note can be brought back.
    NoticeRow* deletedLine() const { return m_deletedLine; }
    // Whether the list shows "Sin notas.".
    bool showsEmptyLine() const;
    // "Todas" for none, else the button of the tag stored as `tag`.
    QPushButton* filterButton(const std::optional<QString>& tag) const;

    // The list gives up height before the panel has to scroll: one scroll bar at a time.
    void setRoom(int height) override;
    // A new day began: the panel that showed today shows the new today, another day stays. What
    // is typed in the field stays; an open reminder editor stays on its note, and the panel moves
    // once it closes.
    void followDay();

signals:
    // A reminder was set, cleared or deleted with its note.
    void remindersChanged();
    // The day's notes were read and are on show.
    void loaded();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitListToRoom();
    // The field beside its tag box while the row leaves the field room for its whole
    // placeholder, else above it.
    void arrangeForm();
    void shiftShownDay(int days);
    // The day's title and whether a later day may be shown, as of today.
    void showDayTitle();
    // Shows the new today, which the panel may have waited for while the editor was open.
    void moveToToday();
    void reload();
    void showNotes(const QList<NoteRecord>& notes);
    void buildMoreRows();
    void submit();
    // The database can be written again: the note kept from the field is stored by now.
    void heldNoteStored();
    // Logs a failed write as `what` and says `told` under the field; false when `outcome` is no
    // failure.
    bool failed(const DbResult<Nothing>& outcome, const char* what, QStringView told);
    // A write went through: the line under the field goes, unless a note still waits.
    void written();
    void setFilter(const std::optional<QString>& tag);
    void toggleDone(const NoteRecord& note);
    void remove(const NoteRecord& note);
    void toggleEditor(qint64 id);
    void applyReminder(qint64 id, std::optional<qint64> atMs);
    void focusAfterLoad(qint64 noteId, NoteRow::Control control, bool editor = false);
    void keepFocusOnItsNote();
    void placeFocus(NoteRow& row, ReminderEditor* editor);
    void deleteForGood();
    void undoDelete();
    QString today() const;

    LocalDatabase& m_database;
    SettingsStore& m_settings;
    Clock& m_clock;

    QString m_day;
    // Today as the title last said it.
    QString m_today;
    // A new day began while the reminder editor was open on the day that was today.
    bool m_movesToToday = false;
    QList<NoteRecord> m_notes;
    // Those that pass the filter, and how many of them have their row made.
    QList<NoteRecord> m_shown;
    qsizetype m_built = 0;
    std::optional<QString> m_filter;
    std::optional<qint64> m_editorFor;
    // Answers to earlier reads are dropped once a later one was asked for.
    quint64 m_readCount = 0;

    QPushButton* m_previous;
    QLabel* m_title;
    QPushButton* m_next;
    QLineEdit* m_field;
    QComboBox* m_tag;
    QLabel* m_heldLine;
    // The note that is kept to be written, while the field still shows it.
    QString m_heldText;
    QButtonGroup* m_filters;
    NotesList* m_list;
    QBoxLayout* m_form;
    int m_room = 0;
    QWidget* m_listBody;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_empty;
    // Where the keyboard goes once the rows are made again after a change in one of them.
    struct FocusAfterLoad {
        qint64 noteId;
        NoteRow::Control control;
        bool editor;
    };
    std::optional<FocusAfterLoad> m_focusAfter;
    // A deleted note is only hidden while "Deshacer" is offered, and deleted for good after.
    std::optional<NoteRecord> m_deleting;
    NoticeRow* m_deletedLine;
    std::unique_ptr<Timer> m_undoTimer;
};
