#include "notes_panel.h"

#include "clock.h"
#include "companion/data_trouble_texts.h"
#include "companion/day_key.h"
#include "companion/local_database.h"
#include "companion/note_times.h"
#include "companion/text_cut.h"
#include "interface_logging.h"
#include "note_row.h"
#include "notes_look.h"
#include "reminder_editor.h"
#include "settings/settings_store.h"
#include "shell/kit/choice_button.h"
#include "shell/kit/flow_layout.h"
#include "shell/kit/look.h"
#include "shell/kit/notice_row.h"
#include "shell/kit/reader_notice.h"
#include "shell/kit/screen_order.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qsizetype kRowBatch = 40;
// How long a deleted note can be brought back.
constexpr quint64 kUndoMs = 5'000;
// What a line edit keeps inside its frame besides the text: 2 pixels each side and the cursor.
constexpr int kLineEditInnerMargins = 5;

QPushButton* dayButton(const QString& label, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setProperty("look", QStringLiteral("day"));
    button->setFont(look::font(notes_look::kDayButtonPx));
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setContextMenuPolicy(Qt::PreventContextMenu);
    return button;
}

QIcon tagSquare(const QColor& colour) {
    QPixmap square(notes_look::kTagSquare, notes_look::kTagSquare);
    square.fill(colour);
    return QIcon(square);
}

}  // namespace

// The list of notes: as tall as its rows, up to its cap, then it scrolls.
class NotesList final : public QScrollArea {
public:
    // With a fixed vertical policy the layout gives exactly the height of sizeHint, so whatever
    // changes that hint has to call updateGeometry.
    explicit NotesList(QWidget* parent) : QScrollArea(parent) {
        look::makeVerticalScroller(*this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    int cap() const { return m_cap; }
    // The early return matters: the panel sets the cap on every layout request, and announcing an
    // unchanged one would ask for yet another layout.
    void setCap(int cap) {
        if (cap == m_cap)
            return;
        m_cap = cap;
        updateGeometry();
    }

    // Content 90 high gives 90; content 300 high gives the cap, 170 by default, and scrolls. Until
    // the viewport has a width, the panel's usual one stands in for it.
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr)
            return {0, 0};
        const int width = viewport()->width() > 0 ? viewport()->width() : look::kPanelWidth;
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                        : content->sizeHint().height();
        return {content->sizeHint().width(), std::min(height, m_cap)};
    }

protected:
    bool viewportEvent(QEvent* event) override {
        // Rows that come, go or grow post this to the viewport, and the list's own height has to
        // follow them.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::viewportEvent(event);
    }
    // Another width wraps the texts differently, which changes the height of the rows.
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        updateGeometry();
    }

private:
    int m_cap = notes_look::kListMaxHeight;
};

NotesPanel::NotesPanel(LocalDatabase& database, SettingsStore& settings, Clock& clock,
                       QWidget* parent)
    : QWidget(parent),
      m_database(database),
      m_settings(settings),
      m_clock(clock),
      m_day(today()),
      m_previous(dayButton(QStringLiteral("‹"), QStringLiteral("Día anterior"), this)),
      m_title(look::plainLabel(QString(), QString(), this)),
      m_next(dayButton(QStringLiteral("›"), QStringLiteral("Día siguiente"), this)),
      m_field(new QLineEdit(this)),
      m_tag(new QComboBox(this)),
      m_heldLine(look::plainLabel(QString(), QStringLiteral("muted"), this)),
      m_filters(new QButtonGroup(this)),
      m_list(new NotesList(this)),
      m_listBody(nullptr),
      m_empty(nullptr),
      m_deletedLine(
          new NoticeRow(QStringLiteral("Nota borrada."), QStringLiteral("Deshacer"), this)),
      m_undoTimer(clock.createTimer()) {
    setContextMenuPolicy(Qt::PreventContextMenu);
    notes_look::apply(*this);

    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(look::font(look::kFontPx, look::kSemibold));
    connect(m_previous, &QPushButton::clicked, this, [this] { shiftShownDay(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { shiftShownDay(1); });
    auto* dayRow = new QHBoxLayout;
    dayRow->setContentsMargins(0, 0, 0, notes_look::kChipsAbove);
    dayRow->addWidget(m_previous);
    dayRow->addWidget(m_title, 1);
    dayRow->addWidget(m_next);

    m_list->setAccessibleName(QStringLiteral("Lista de notas"));
    m_field->setPlaceholderText(QStringLiteral("Nueva nota y Enter…"));
    m_field->setAccessibleName(QStringLiteral("Nueva nota"));
    m_field->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Counted in code points, so that an emoji is one.
        const QString kept = cutText(text, notes_look::kMaxNoteLength, TextLength::CodePoints);
        if (kept.size() != text.size())
            m_field->setText(kept);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &NotesPanel::submit);
    m_tag->setAccessibleName(QStringLiteral("Etiqueta"));
    // Through AT-SPI a combo box is named by its value and labelled by the label whose buddy it
    // is, and Orca then reads the label alone. The box has no label on screen: an unseen one
    // names it for screen readers, with its value.
    auto* tagLabel = new QLabel(this);
    tagLabel->setBuddy(m_tag);
    tagLabel->hide();
    connect(m_tag, &QComboBox::currentTextChanged, tagLabel, [tagLabel](const QString& tag) {
        tagLabel->setText(QStringLiteral("Etiqueta: ") + tag);
    });
    m_tag->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const notes_look::NoteTag& tag : notes_look::tags())
        m_tag->addItem(tag.label, tag.value);
    m_tag->setCurrentIndex(
        std::max(0, m_tag->findData(m_settings.readSetting(SettingKeys::lastTag).toString())));
    m_form = new QBoxLayout(QBoxLayout::LeftToRight);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setSpacing(notes_look::kChipGap);
    m_form->addWidget(m_field, 1);
    m_form->addWidget(m_tag, 0, Qt::AlignLeft);
    m_heldLine->hide();
    m_deletedLine->hide();
    connect(m_deletedLine, &NoticeRow::actionPressed, this, &NotesPanel::undoDelete);
    connect(&m_database, &LocalDatabase::troubleEnded, this, &NotesPanel::heldNoteStored);

    auto* filterRow = new FlowLayout(notes_look::kChipGap);
    filterRow->setContentsMargins(0, notes_look::kChipsAbove, 0, notes_look::kChipsAbove);
    const auto addFilter = [&](const QString& label, const std::optional<QString>& tag,
                               const QIcon& icon) {
        auto* button = new ChoiceButton(icon, label, this);
        button->setProperty("look", QStringLiteral("chip"));
        button->setAccessibleName(label);
        button->setCursor(Qt::PointingHandCursor);
        button->setContextMenuPolicy(Qt::PreventContextMenu);
        button->setProperty("tag", tag.value_or(QString()));
        m_filters->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, tag] { setFilter(tag); });
        filterRow->addWidget(button);
    };
    addFilter(QStringLiteral("Todas"), std::nullopt, {});
    for (const notes_look::NoteTag& tag : notes_look::tags())
        addFilter(tag.label, tag.value, tagSquare(tag.colour));
    m_filters->setExclusive(true);
    m_filters->buttons().constFirst()->setChecked(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(dayRow);
    column->addLayout(m_form);
    column->addWidget(m_heldLine);
    column->addWidget(m_deletedLine);
    column->addLayout(filterRow);
    column->addWidget(m_list);
    column->addStretch();

    // Near the end of the rows made so far, the next batch.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_built < m_shown.size() &&
            value >= m_list->verticalScrollBar()->maximum() - notes_look::kListMaxHeight)
            buildMoreRows();
    });

    showNotes({});
    reload();
}

NotesPanel::~NotesPanel() {
    deleteForGood();
}

// Asked again each time, so a panel left open past midnight moves on with the clock.
QString NotesPanel::today() const {
    return dayKey(m_clock.nowMs());
}

QString NotesPanel::dayTitle() const {
    return m_title->text();
}

// Just the rows made so far, which can be fewer than the notes that pass the filter.
QList<NoteRow*> NotesPanel::rows() const {
    return m_listBody ? m_listBody->findChildren<NoteRow*>(Qt::FindDirectChildrenOnly)
                      : QList<NoteRow*>();
}

bool NotesPanel::showsEmptyLine() const {
    return m_empty != nullptr;
}

// Null for a tag without a button. setFilter uses the result directly, so it must be given one of
// the offered tags or none.
QPushButton* NotesPanel::filterButton(const std::optional<QString>& tag) const {
    for (QAbstractButton* button : m_filters->buttons())
        if (button->property("tag").toString() == tag.value_or(QString()))
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

void NotesPanel::setRoom(int height) {
    m_room = height;
    fitListToRoom();
}

bool NotesPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A row, the held line or the reminder editor came or went.
    if (event->type() == QEvent::LayoutRequest)
        fitListToRoom();
    return handled;
}

// A room of zero or less means that none has been set yet, and the list keeps its default cap.
// Otherwise the room left over is held between 60 and 170: 40 becomes 60, and 300 becomes 170.
void NotesPanel::fitListToRoom() {
    if (m_room <= 0)
        return;
    // Below a few lines the list would be of no use: the panel scrolls instead.
    m_list->setCap(std::clamp(roomLeftForList(*this, m_list->sizeHint().height(), m_room),
                              notes_look::kListMinHeight, notes_look::kListMaxHeight));
}

void NotesPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeForm();
}

// Puts the tag beside the field only while the field's whole hint stays readable. The style adds
// its frame and padding to the hint's width. If that makes 120 and the tag needs 80, the panel
// must be at least 204 wide with the gap of 4.
void NotesPanel::arrangeForm() {
    QStyleOptionFrame option;
    option.initFrom(m_field);
    const QFontMetrics metrics = m_field->fontMetrics();
    const QSize placeholder(
        metrics.horizontalAdvance(m_field->placeholderText()) + kLineEditInnerMargins,
        metrics.height());
    const int fieldWidth =
        m_field->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, placeholder, m_field)
            .width();
    const bool besideEachOther =
        width() >= fieldWidth + notes_look::kChipGap + m_tag->sizeHint().width();
    const auto direction = besideEachOther ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Changing the direction lays the form out again, so it is done only when it differs.
    if (m_form->direction() != direction)
        m_form->setDirection(direction);
}

void NotesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_field->setFocus();
    // Two UTF-16 units per character at most; the exact count is kept on every edit. Set only
    // now: it moves the field's cursor, and a screen reader told of the cursor before the focus
    // takes the field for focused already and does not read it out.
    m_field->setMaxLength(2 * notes_look::kMaxNoteLength);
}

void NotesPanel::followDay() {
    if (today() == m_today)
        return;
    if (m_day == m_today)
        m_movesToToday = true;
    // The editor's rows are not made again, nor is what was chosen in it lost.
    if (m_editorFor) {
        showDayTitle();
        return;
    }
    if (m_movesToToday) {
        moveToToday();
        return;
    }
    // "Ayer" becomes a date, a reminder's "mañana" becomes "hoy".
    showNotes(m_notes);
}

void NotesPanel::moveToToday() {
    m_movesToToday = false;
    m_day = today();
    showNotes({});
    reload();
}

void NotesPanel::shiftShownDay(int days) {
    const QString day = shiftDay(m_day, days);
    // Days after today are never shown.
    if (day.isEmpty() || day > today())
        return;
    m_day = day;
    m_movesToToday = false;
    m_editorFor.reset();
    showNotes({});
    reload();
}

void NotesPanel::reload() {
    // Numbers each read so that only the latest is shown. After two quick day changes, reads 5 and
    // 6 are both under way; the answer to 5 is dropped, whichever comes first.
    const quint64 read = ++m_readCount;
    m_database.notesOfDay(m_day, this, [this, read](const DbResult<QList<NoteRecord>>& notes) {
        if (read != m_readCount)
            return;
        // A failed read leaves the list as it stands and does not emit loaded.
        if (notes.isError()) {
            qCWarning(lcDatabase).noquote() << "the notes could not be read:" << notes.error();
            return;
        }
        showNotes(notes.value());
        emit loaded();
    });
}

void NotesPanel::showDayTitle() {
    m_today = today();
    m_title->setText(noteDayTitle(m_day, m_today));
    m_title->setAccessibleName(m_title->text());
    m_next->setEnabled(m_day < m_today);
}

void NotesPanel::showNotes(const QList<NoteRecord>& notes) {
    m_notes = notes;
    showDayTitle();

    m_shown.clear();
    for (const NoteRecord& note : notes)
        if ((!m_filter || note.tag == *m_filter) && (!m_deleting || note.id != m_deleting->id))
            m_shown.append(note);
    m_built = 0;
    m_empty = nullptr;
    auto* body = new QWidget;
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    if (m_shown.isEmpty()) {
        m_empty = look::plainLabel(QStringLiteral("Sin notas."), QStringLiteral("muted"), body);
        m_rows->addWidget(m_empty);
    }
    m_rows->addStretch();
    keepFocusOnItsNote();
    // The old rows go later: this may run inside a click on one of them.
    if (QWidget* old = m_list->takeWidget())
        old->deleteLater();
    m_list->setWidget(body);
    // The scroll area gives its content a window-coloured fill; the panel's shows through.
    body->setAutoFillBackground(false);
    m_listBody = body;
    buildMoreRows();
}

// Rows are made a batch at a time as the list scrolls down, so a day with thousands of notes
// opens as fast as one with a few.
void NotesPanel::buildMoreRows() {
    const qsizetype end = std::min(m_shown.size(), m_built + kRowBatch);
    const qint64 nowMs = m_clock.nowMs();
    for (; m_built < end; ++m_built) {
        const NoteRecord& note = m_shown.at(m_built);
        auto* row = new NoteRow(note, nowMs, m_listBody);
        connect(row, &NoteRow::doneToggled, this, [this, note] { toggleDone(note); });
        connect(row, &NoteRow::deletePressed, this, [this, note] { remove(note); });
        connect(row, &NoteRow::remindPressed, this, [this, id = note.id] { toggleEditor(id); });
        // Before the closing stretch.
        m_rows->insertWidget(m_rows->count() - 1, row);
        ReminderEditor* editor = nullptr;
        if (m_editorFor == note.id && !note.done) {
            editor = new ReminderEditor(m_clock, note.remindAt, m_listBody);
            connect(editor, &ReminderEditor::chosen, this,
                    [this, id = note.id](std::optional<qint64> atMs) { applyReminder(id, atMs); });
            m_rows->insertSpacing(m_rows->count() - 1, notes_look::kEditorMargin);
            m_rows->insertWidget(m_rows->count() - 1, editor);
            m_rows->insertSpacing(m_rows->count() - 1, notes_look::kEditorMargin);
        }
        if (m_focusAfter && m_focusAfter->noteId == note.id)
            placeFocus(*row, editor);
    }
    // Rows, their buttons and the reminder editor are made after the panel took its order: Tab
    // and a screen reader go through them as they stand, after the last filter.
    followScreenOrder(*m_listBody, m_filters->buttons().constLast());
    m_list->updateGeometry();
}

// The text stays in the field until the database confirms the write, so a failure costs the user
// nothing.
void NotesPanel::submit() {
    const QString text = m_field->text().trimmed();
    if (text.isEmpty())
        return;
    // Already kept to be written: pressing Enter again adds no second copy.
    if (text == m_heldText)
        return;
    // Taken now and carried along, so that the tag remembered is the note's own even if the box
    // changes before the answer.
    const QString tag = m_tag->currentData().toString();
    m_database.addNote(m_day, text, tag, this, [this, text, tag](const DbResult<Nothing>& added) {
        if (failed(added, "the note could not be added:", kNoteHeldText)) {
            // Only trouble marks the text as held. After any other error, Enter tries the same
            // text again.
            if (added.isTrouble())
                m_heldText = text;
            return;
        }
        written();
        // The note is already stored, so failing to remember the tag is merely logged.
        if (!m_settings.writeSetting(SettingKeys::lastTag, tag))
            qCWarning(lcSettings) << "the last tag could not be stored";
        m_field->clear();
        reload();
    });
}

void NotesPanel::heldNoteStored() {
    // The signal also comes when no new note was waiting.
    if (m_heldText.isEmpty())
        return;
    // Anything else typed in the meantime is left in the field.
    if (m_field->text().trimmed() == m_heldText)
        m_field->clear();
    // Emptied before written(), which would otherwise put the held message back on show.
    m_heldText.clear();
    written();
    reload();
}

// True tells the caller to stop. The reason goes to the log with `what`, while the user reads
// `told`.
bool NotesPanel::failed(const DbResult<Nothing>& outcome, const char* what, QStringView told) {
    if (!outcome.isError())
        return false;
    qCWarning(lcDatabase).noquote() << what << outcome.error();
    m_heldLine->setText(told.toString());
    m_heldLine->show();
    return true;
}

void NotesPanel::written() {
    // Another write may succeed while a note is still held; the line then returns to the held
    // message instead of disappearing.
    if (!m_heldText.isEmpty()) {
        m_heldLine->setText(kNoteHeldText.toString());
        return;
    }
    m_heldLine->hide();
}

void NotesPanel::setFilter(const std::optional<QString>& tag) {
    // Keeps the buttons right when the call does not come from a click. It sends no clicked
    // signal, so it does not come back here.
    filterButton(tag)->setChecked(true);
    if (tag == m_filter)
        return;
    m_filter = tag;
    showNotes(m_notes);
}

// A control of the old rows that has the focus hands it to the same control of its note.
void NotesPanel::keepFocusOnItsNote() {
    if (m_focusAfter || m_listBody == nullptr)
        return;
    QWidget* focused = window()->focusWidget();
    if (focused == nullptr || !m_listBody->isAncestorOf(focused))
        return;
    if (qobject_cast<ReminderEditor*>(focused->parentWidget()) != nullptr) {
        if (m_editorFor)
            focusAfterLoad(*m_editorFor, NoteRow::Control::Remind, true);
        return;
    }
    auto* row = qobject_cast<NoteRow*>(focused->parentWidget());
    if (row == nullptr)
        return;
    for (const auto control :
         {NoteRow::Control::Done, NoteRow::Control::Remind, NoteRow::Control::Delete})
        if (row->control(control) == focused)
            focusAfterLoad(row->note().id, control);
}

void NotesPanel::focusAfterLoad(qint64 noteId, NoteRow::Control control, bool editor) {
    m_focusAfter = FocusAfterLoad{noteId, control, editor};
}

// The rows are made anew after every change: the keyboard stays with the note it acted on, in
// the editor it opened, rather than falling back to the panel's first control.
void NotesPanel::placeFocus(NoteRow& row, ReminderEditor* editor) {
    QWidget* target = row.control(m_focusAfter->control);
    if (m_focusAfter->editor && editor != nullptr)
        target = editor->firstChoice();
    if (target == nullptr)
        target = row.control(NoteRow::Control::Done);
    m_focusAfter.reset();
    target->setFocus(Qt::OtherFocusReason);
}

void NotesPanel::toggleDone(const NoteRecord& note) {
    focusAfterLoad(note.id, NoteRow::Control::Done);
    const QStringView told = note.done ? kNoteUntickFailedText : kNoteTickFailedText;
    m_database.setNoteDone(note.id, !note.done, this, [this, told](const DbResult<Nothing>& done) {
        if (failed(done, "the note could not be ticked:", told)) {
            // The box was ticked by the click; the row goes back to what is stored.
            showNotes(m_notes);
            return;
        }
        written();
        reload();
    });
}

// One stray Enter must not lose a note: it is hidden at once and offered back for a while; its
// reminder is cleared meanwhile so that it cannot come due.
void NotesPanel::remove(const NoteRecord& note) {
    deleteForGood();
    m_deleting = note;
    if (note.remindAt)
        m_database.setReminder(note.id, std::nullopt, this, [this](const DbResult<Nothing>& set) {
            if (!set.isError())
                emit remindersChanged();
        });
    showNotes(m_notes);
    const bool appeared = !m_deletedLine->isVisible();
    m_deletedLine->show();
    m_deletedLine->actionButton()->setFocus(Qt::OtherFocusReason);
    announceToReaders(*m_deletedLine, appeared);
    m_undoTimer->start(kUndoMs, [this] { deleteForGood(); });
}

void NotesPanel::deleteForGood() {
    if (!m_deleting)
        return;
    const qint64 id = m_deleting->id;
    m_deleting.reset();
    m_undoTimer->stop();
    m_deletedLine->hide();
    m_database.deleteNote(id, this, [this](const DbResult<Nothing>& deleted) {
        if (failed(deleted, "the note could not be deleted:", kNoteDeleteFailedText)) {
            // Shown again, as it is still stored.
            showNotes(m_notes);
            return;
        }
        written();
        reload();
    });
}

void NotesPanel::undoDelete() {
    if (!m_deleting)
        return;
    const NoteRecord note = *m_deleting;
    m_deleting.reset();
    m_undoTimer->stop();
    focusAfterLoad(note.id, NoteRow::Control::Delete);
    m_deletedLine->hide();
    if (note.remindAt)
        m_database.setReminder(note.id, note.remindAt, this, [this](const DbResult<Nothing>& set) {
            if (failed(set, "the reminder could not be set:", kReminderSetFailedText))
                return;
            emit remindersChanged();
            reload();
        });
    showNotes(m_notes);
}

void NotesPanel::toggleEditor(qint64 id) {
    if (m_editorFor == id)
        m_editorFor.reset();
    else
        m_editorFor = id;
    // A day that began while the editor was open is shown once it closes.
    if (!m_editorFor && m_movesToToday) {
        moveToToday();
        return;
    }
    focusAfterLoad(id, NoteRow::Control::Remind, m_editorFor.has_value());
    showNotes(m_notes);
}

void NotesPanel::applyReminder(qint64 id, std::optional<qint64> atMs) {
    const QStringView told = atMs ? kReminderSetFailedText : kReminderClearFailedText;
    m_database.setReminder(id, atMs, this, [this, id, told](const DbResult<Nothing>& set) {
        if (failed(set, "the reminder could not be set:", told))
            return;
        written();
        m_editorFor.reset();
        if (m_movesToToday) {
            moveToToday();
        } else {
            focusAfterLoad(id, NoteRow::Control::Remind);
            reload();
        }
        emit remindersChanged();
    });
}
