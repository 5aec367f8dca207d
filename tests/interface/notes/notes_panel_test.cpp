#include "companion/data_trouble_texts.h"
#include "companion/sqlite_connection.h"
#include "find_by_name.h"
#include "notes_rig.h"
#include "shell/kit/notice_row.h"
#include "shell/kit/panel_frame.h"
#include "shell/panels/reminder_editor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMinute = 60'000;

// The button or box in `parent` that shows `name` or that a screen reader calls so.
QAbstractButton* buttonIn(QWidget* parent, const QString& name) {
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>())
        if (button->text() == name || button->accessibleName() == name ||
            button->accessibleName().startsWith(name + u": "_s))
            return button;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

// Each control of a row is read with its note: "Terminada: Pagar".
QString controlName(NoteRow* row, const QString& control) {
    return control + u": "_s + row->note().text;
}

QCheckBox* doneBox(NoteRow* row) {
    return findByAccessibleName<QCheckBox>(row, controlName(row, u"Terminada"_s));
}

// None while the note is done.
QPushButton* remindButton(NoteRow* row) {
    return findOptionalByAccessibleName<QPushButton>(row, controlName(row, u"Recordarme"_s));
}

QPushButton* deleteButton(NoteRow* row) {
    return findByAccessibleName<QPushButton>(row, controlName(row, u"Borrar"_s));
}

// The line under the text; none while the note has no reminder or is done.
QLabel* reminderLine(NoteRow* row) {
    for (QLabel* label : row->findChildren<QLabel*>())
        if (spokenName(label).startsWith(u"Recordatorio: "))
            return label;
    return nullptr;
}

QDateTimeEdit* dateField(ReminderEditor* editor) {
    return findByAccessibleName<QDateTimeEdit>(editor, u"Fecha y hora"_s);
}

}  // namespace

class NotesPanelTest : public NotesRig {
protected:
    template <typename W = QPushButton>
    W* named(const QString& name) {
        return findByAccessibleName<W>(m_panel.get(), name);
    }

    // The reminder editor open under a row, if any.
    ReminderEditor* openEditor() { return m_panel->findChild<ReminderEditor*>(); }

    // Types `text` as an input method commits it, then Enter.
    void typeNote(const QString& text) {
        // A commit string can carry any text, such as Arabic or emoji, which single key clicks
        // could not type. This does not wait for the note to be stored: wrap the call in
        // `actAndReload` when it should be, and call it bare when the note should be refused or
        // fail.
        QLineEdit* field = named<QLineEdit>(u"Nueva nota"_s);
        QInputMethodEvent typing;
        typing.setCommitString(text);
        QApplication::sendEvent(field, &typing);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void click(QAbstractButton* button) {
        // The null check comes first because the lambda uses the pointer. Only for buttons whose
        // press makes the panel read its notes again; the others are clicked directly.
        ASSERT_TRUE(button);
        ASSERT_TRUE(actAndReload([button] { button->click(); }));
    }
};

TEST_F(NotesPanelTest, TypedNotesAreStoredAndShownExactlyAsTyped) {
    openPanel();
    const QString twoHundred = QString(200, u'a');
    // Each emoji takes two UTF-16 units, so this string has a `size()` of 400 but 200 characters.
    // It must pass uncut, which shows that the limit counts characters and not units.
    const QString emoji = QString(u"😀"_s).repeated(200);
    // Quotes, SQL and HTML must come back as plain text, neither run nor rendered, and the last
    // two cases sit exactly at the length limit.
    const QString cases[] = {
        u"Comprar \"pan\" y 'leche'"_s,
        u"'); DROP TABLE notes; --"_s,
        u"<b>negrita</b> <img src=x>"_s,
        u"مرحبا بالعالم"_s,
        twoHundred,
        emoji,
    };
    QStringList expected;
    for (const QString& text : cases) {
        ASSERT_TRUE(actAndReload([&] { typeNote(text); })) << text.toStdString();
        EXPECT_EQ(named<QLineEdit>(u"Nueva nota"_s)->text(), QString()) << "the field empties";
        expected.append(text);
    }
    QStringList stored;
    for (const NoteRecord& note : notesOf(today()))
        stored.append(note.text);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(shownTexts(), expected);
}

TEST_F(NotesPanelTest, BlankNotesAreRefusedAndLongOnesCutAtTwoHundredCharacters) {
    openPanel();
    for (const QString& blank : {QString(), u"   "_s, u"\t "_s}) {
        typeNote(blank);
        // Empties the field so that the next blank text is tried alone and not added to this one.
        named<QLineEdit>(u"Nueva nota"_s)->clear();
    }
    // The read comes after any write the typing asked for.
    EXPECT_TRUE(notesOf(today()).isEmpty());
    EXPECT_TRUE(m_panel->showsEmptyLine());

    // Two spaces, a `b` and 201 emoji make 204 characters. The cut at 200 keeps the spaces, the
    // `b` and 197 emoji, and trimming then leaves 198. Trimming first would have kept 199 emoji.
    ASSERT_TRUE(actAndReload([&] { typeNote(u"  b"_s + QString(u"😀"_s).repeated(201)); }));
    ASSERT_EQ(notesOf(today()).size(), 1);
    EXPECT_EQ(notesOf(today()).constFirst().text, u"b"_s + QString(u"😀"_s).repeated(197))
        << "cut at 200 characters as typed, then trimmed";
}

TEST_F(NotesPanelTest, TheTagStartsFromTheLastOneAddedAndOnlyAddingStoresIt) {
    // Written before the panel opens, since the panel takes its starting tag from this setting.
    settings().writeSetting(SettingKeys::lastTag, u"estudio"_s);
    openPanel();
    QComboBox* tag = named<QComboBox>(u"Etiqueta"_s);
    EXPECT_EQ(tag->currentText(), u"Estudio"_s);
    // The box shows "Personal" style labels but carries the stored tag as item data, so the choice
    // is made by data.
    tag->setCurrentIndex(tag->findData(u"personal"_s));
    // Choosing a tag alone leaves the setting as it was; the note added below is what stores it.
    EXPECT_EQ(settings().readSetting(SettingKeys::lastTag).toString(), u"estudio"_s);
    ASSERT_TRUE(actAndReload([&] { typeNote(u"Correr"_s); }));
    EXPECT_EQ(settings().readSetting(SettingKeys::lastTag).toString(), u"personal"_s);
    EXPECT_EQ(notesOf(today()).constFirst().tag, u"personal"_s);
}

TEST_F(NotesPanelTest, FiltersShowOneTagOrAll) {
    addNote(u"Informe"_s, u"trabajo"_s);
    addNote(u"Gimnasio"_s, u"personal"_s);
    addNote(u"Correo"_s, u"trabajo"_s);
    openPanel();
    struct Case {
        std::optional<QString> filter;
        QStringList shown;
    };
    // The `trabajo` filter is pressed twice in a row on purpose: a second press must leave it
    // checked and not switch it off. An empty `filter` stands for all tags.
    const Case cases[] = {
        {u"estudio"_s, {}},
        {u"trabajo"_s, {u"Informe"_s, u"Correo"_s}},
        {u"trabajo"_s, {u"Informe"_s, u"Correo"_s}},
        {u"personal"_s, {u"Gimnasio"_s}},
        {std::nullopt, {u"Informe"_s, u"Gimnasio"_s, u"Correo"_s}},
    };
    for (const auto& [filter, shown] : cases) {
        SCOPED_TRACE(filter.value_or(u"todas"_s).toStdString());
        // No reload is waited for: the rows must already be right when the click returns.
        m_panel->filterButton(filter)->click();
        EXPECT_TRUE(m_panel->filterButton(filter)->isChecked());
        EXPECT_EQ(shownTexts(), shown);
        EXPECT_EQ(m_panel->showsEmptyLine(), shown.isEmpty());
    }
}

TEST_F(NotesPanelTest, DaysGoBackAndForwardUpToToday) {
    openPanel();
    QPushButton* previous = named(u"Día anterior"_s);
    QPushButton* next = named(u"Día siguiente"_s);
    EXPECT_EQ(previous->text(), u"‹"_s);
    EXPECT_EQ(next->text(), u"›"_s);
    EXPECT_EQ(m_panel->dayTitle(), u"Hoy"_s);
    EXPECT_FALSE(next->isEnabled());

    // Monday 10 March 2025.
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        // `click()` returns after the reload, so the title read next belongs to the new day.
        click(previous);
        titles.append(m_panel->dayTitle());
    }
    // Three steps back from Monday 10 March is Friday 7 March, and the note must land there and
    // not on today.
    ASSERT_TRUE(actAndReload([&] { typeNote(u"Tarde"_s); }));
    EXPECT_EQ(notesOf(u"2025-03-07"_s).size(), 1) << "added to the day shown";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(next->isEnabled());
        click(next);
        titles.append(m_panel->dayTitle());
    }
    EXPECT_EQ(titles, (QStringList{u"Ayer"_s, u"sáb 8 mar"_s, u"vie 7 mar"_s, u"sáb 8 mar"_s,
                                   u"Ayer"_s, u"Hoy"_s}));
    EXPECT_FALSE(next->isEnabled());
    // The note typed on 7 March must not follow the panel back to today.
    EXPECT_TRUE(shownTexts().isEmpty());
}

// Midnight comes with the panel open, awake or asleep: the panel that showed today shows the new
// today, the note half typed stays in the field and an open reminder editor stays on its note
// until it closes; a day the person went back to stays.
TEST_F(NotesPanelTest, AMidnightMovesThePanelToTheNewDayAndKeepsWhatIsTyped) {
    const auto addTo = [&](const QString& day, const QString& text) {
        const auto added = answerOf<Nothing>([&](QObject* context, auto callback) {
            core().database().addNote(day, text, u"trabajo"_s, context, callback);
        });
        ASSERT_FALSE(added.isError()) << added.error().toStdString();
    };
    addNote(u"Lunes"_s);
    addTo(u"2025-03-11"_s, u"Martes"_s);
    openPanel();
    QLineEdit* field = named<QLineEdit>(u"Nueva nota"_s);
    field->setText(u"Comprar pa"_s);
    remindButton(rowOf(u"Lunes"_s))->click();
    ReminderEditor* editor = openEditor();
    ASSERT_TRUE(editor);
    const QDateTime chosen = dateField(editor)->dateTime().addDays(1);
    dateField(editor)->setDateTime(chosen);

    // Asleep over midnight, with the editor open: its day and its choice stay, told as yesterday.
    m_clock.jumpWall(17 * 60 * kMinute);
    emit m_bridge.clockChanged(17 * 60 * kMinute, true);
    ASSERT_EQ(core().day(), u"2025-03-11"_s);
    EXPECT_EQ(openEditor(), editor);
    EXPECT_EQ(dateField(editor)->dateTime(), chosen);
    EXPECT_EQ(m_panel->shownDay(), u"2025-03-10"_s);
    EXPECT_EQ(m_panel->dayTitle(), u"Ayer"_s);
    EXPECT_TRUE(named(u"Día siguiente"_s)->isEnabled());
    click(buttonIn(editor, u"Guardar"_s));
    EXPECT_EQ(m_panel->shownDay(), u"2025-03-11"_s) << "moved once the editor closed";
    EXPECT_EQ(m_panel->dayTitle(), u"Hoy"_s);
    EXPECT_EQ(shownTexts(), QStringList{u"Martes"_s});
    EXPECT_EQ(field->text(), u"Comprar pa"_s);

    // Awake at the next midnight: straight to the new day, the field as it was.
    ASSERT_TRUE(actAndReload([&] { runToAlarm(u"day"_s); }));
    EXPECT_EQ(m_panel->shownDay(), u"2025-03-12"_s);
    EXPECT_TRUE(m_panel->showsEmptyLine());
    EXPECT_EQ(field->text(), u"Comprar pa"_s);
    ASSERT_TRUE(actAndReload([&] { typeNote(u"n"_s); }));
    EXPECT_EQ(notesOf(u"2025-03-12"_s).size(), 1) << "added to the new day";

    // A day gone back to stays, its title said anew.
    click(named(u"Día anterior"_s));
    runToAlarm(u"day"_s);
    EXPECT_EQ(m_panel->shownDay(), u"2025-03-11"_s);
    EXPECT_EQ(m_panel->dayTitle(), u"mar 11 mar"_s);
    EXPECT_EQ(shownTexts(), QStringList{u"Martes"_s});
}

TEST_F(NotesPanelTest, TickingKeepsTheStoredReminderForWhenTheNoteIsUnticked) {
    const qint64 at = m_clock.nowMs() + 30 * kMinute;
    const qint64 id = addNote(u"Pagar"_s, u"personal"_s, at);
    addNote(u"Leer"_s, u"estudio"_s);
    openPanel();
    ASSERT_TRUE(reminderLine(rowOf(u"Pagar"_s)));
    // The rig's clock stands at 8:00, so 30 minutes ahead reads 8:30.
    EXPECT_EQ(reminderLine(rowOf(u"Pagar"_s))->text(), u"⏰ hoy 8:30"_s);

    click(doneBox(rowOf(u"Pagar"_s)));
    EXPECT_EQ(shownTexts(), (QStringList{u"Leer"_s, u"Pagar"_s})) << "done notes go last";
    // Looked up again because the tick made the panel reload and moved the note.
    NoteRow* done = rowOf(u"Pagar"_s);
    EXPECT_TRUE(doneBox(done)->isChecked());
    EXPECT_FALSE(reminderLine(done));
    EXPECT_FALSE(remindButton(done));
    // A tick hides the reminder line and button but leaves the stored time alone, which is what
    // lets the line return below with the same text.
    EXPECT_EQ(noteById(id).remindAt, at);

    click(doneBox(done));
    EXPECT_FALSE(doneBox(rowOf(u"Pagar"_s))->isChecked());
    ASSERT_TRUE(reminderLine(rowOf(u"Pagar"_s)));
    EXPECT_EQ(reminderLine(rowOf(u"Pagar"_s))->text(), u"⏰ hoy 8:30"_s);
}

TEST_F(NotesPanelTest, DeletingTheOnlyNoteWithAReminderCancelsTheAlarm) {
    addNote(u"Cita"_s, u"personal"_s, m_clock.nowMs() + 20 * kMinute);
    addNote(u"Otra"_s);
    core().noteReminders().checkDueNotes();
    ASSERT_TRUE(waitUntil([&] { return alarmIn(u"notes"_s).has_value(); }));
    openPanel();
    deleteButton(rowOf(u"Cita"_s))->click();
    EXPECT_EQ(shownTexts(), QStringList{u"Otra"_s});
    EXPECT_TRUE(waitUntil([&] { return !alarmIn(u"notes"_s); }, 10'000));
}

// One stray Enter deleted a note for good. Now the note goes from the list at once, and for five
// seconds "Nota borrada." offers it back, with its reminder, under the keyboard.
TEST_F(NotesPanelTest, ADeletedNoteCanBeBroughtBackWithItsReminderForFiveSeconds) {
    const qint64 at = m_clock.nowMs() + 20 * kMinute;
    const qint64 id = addNote(u"Cita"_s, u"personal"_s, at);
    addNote(u"Otra"_s);
    openPanel();
    m_panel->show();
    deleteButton(rowOf(u"Cita"_s))->click();
    EXPECT_EQ(shownTexts(), QStringList{u"Otra"_s});
    ASSERT_TRUE(m_panel->deletedLine()->isVisibleTo(m_panel.get()));
    EXPECT_EQ(m_panel->deletedLine()->accessibleName(), u"Nota borrada."_s);
    EXPECT_EQ(m_panel->focusWidget(), m_panel->deletedLine()->actionButton());
    EXPECT_TRUE(waitUntil([&] { return !noteById(id).remindAt; }))
        << "it cannot come due meanwhile";

    m_clock.advance(4'000);
    ASSERT_TRUE(actAndReload([&] { m_panel->deletedLine()->actionButton()->click(); }));
    EXPECT_EQ(shownTexts(), (QStringList{u"Cita"_s, u"Otra"_s}));
    EXPECT_FALSE(m_panel->deletedLine()->isVisibleTo(m_panel.get()));
    EXPECT_EQ(noteById(id).remindAt, at);
    EXPECT_EQ(m_panel->focusWidget(), deleteButton(rowOf(u"Cita"_s)));

    // Left alone, it is deleted for good once the offer ends.
    deleteButton(rowOf(u"Cita"_s))->click();
    ASSERT_TRUE(actAndReload([&] { m_clock.advance(5'000); }));
    EXPECT_EQ(shownTexts(), QStringList{u"Otra"_s});
    EXPECT_FALSE(m_panel->deletedLine()->isVisibleTo(m_panel.get()));
    EXPECT_EQ(core().database().heldWrites(), 0);
}

// After "Recordarme", a choice in the editor or a tick the rows are made anew: the keyboard stays
// on the note, instead of jumping back to the first control of the panel.
TEST_F(NotesPanelTest, TheKeyboardStaysWithTheNoteAfterAChangeInItsRow) {
    addNote(u"Uno"_s);
    addNote(u"Dos"_s);
    openPanel();
    m_panel->show();
    QApplication::setActiveWindow(m_panel.get());
    remindButton(rowOf(u"Dos"_s))->click();
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(m_panel->focusWidget(), buttonIn(openEditor(), u"En 30 min"_s));
    ASSERT_TRUE(actAndReload([&] { buttonIn(openEditor(), u"En 1 h"_s)->click(); }));
    EXPECT_EQ(m_panel->focusWidget(), remindButton(rowOf(u"Dos"_s)))
        << spokenName(m_panel->focusWidget()).toStdString();
    click(doneBox(rowOf(u"Uno"_s)));
    EXPECT_EQ(m_panel->focusWidget(), doneBox(rowOf(u"Uno"_s)));
}

TEST_F(NotesPanelTest, TheReminderEditorSetsAndClearsTheReminder) {
    const qint64 id = addNote(u"Llamar"_s);
    openPanel();
    QPushButton* remind = remindButton(rowOf(u"Llamar"_s));
    ASSERT_TRUE(remind);
    // Opening and closing the editor writes nothing, so these presses skip the fixture's `click()`
    // and its wait for a reload.
    remind->click();
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(dateField(openEditor())->dateTime().toMSecsSinceEpoch(),
              m_clock.nowMs() + 60 * kMinute)
        << "an hour from now when the note has none";
    remindButton(rowOf(u"Llamar"_s))->click();
    EXPECT_FALSE(openEditor()) << "pressed again, it closes";

    remindButton(rowOf(u"Llamar"_s))->click();
    click(buttonIn(openEditor(), u"En 1 h"_s));
    EXPECT_FALSE(openEditor());
    EXPECT_EQ(noteById(id).remindAt, m_clock.nowMs() + 60 * kMinute);
    EXPECT_EQ(reminderLine(rowOf(u"Llamar"_s))->text(), u"⏰ hoy 9:00"_s);
    // The reminder is an hour away, yet the alarm is set for 5 minutes: it never waits longer than
    // that between checks.
    ASSERT_TRUE(waitUntil([&] { return alarmIn(u"notes"_s) == 5 * kMinute; }, 10'000));

    remindButton(rowOf(u"Llamar"_s))->click();
    ReminderEditor* editor = openEditor();
    QDateTimeEdit* field = dateField(editor);
    EXPECT_EQ(field->dateTime().toMSecsSinceEpoch(), m_clock.nowMs() + 60 * kMinute);
    // One minute before the present is enough to disable saving; the later time set below enables
    // it again.
    field->setDateTime(QDateTime::fromMSecsSinceEpoch(m_clock.nowMs() - kMinute));
    EXPECT_FALSE(findByAccessibleName<QPushButton>(editor, u"Guardar"_s)->isEnabled())
        << "a time in the past";
    field->setDateTime(QDateTime::fromMSecsSinceEpoch(m_clock.nowMs() + 2 * 24 * 60 * kMinute));
    EXPECT_TRUE(findByAccessibleName<QPushButton>(editor, u"Guardar"_s)->isEnabled());
    // The clock moves between choosing and saving. The saved time must be the one chosen, 8:00 two
    // days on, and not shift to 8:01.
    m_clock.advance(kMinute);
    click(findByAccessibleName<QPushButton>(editor, u"Guardar"_s));
    EXPECT_EQ(reminderLine(rowOf(u"Llamar"_s))->text(), u"⏰ mié 12 mar 8:00"_s);

    remindButton(rowOf(u"Llamar"_s))->click();
    click(buttonIn(openEditor(), u"Quitar recordatorio"_s));
    EXPECT_EQ(noteById(id).remindAt, std::nullopt);
    EXPECT_FALSE(reminderLine(rowOf(u"Llamar"_s)));
    // The alarm is cancelled by a check that runs after the write, so it is waited for and not
    // read at once.
    EXPECT_TRUE(waitUntil([&] { return !alarmIn(u"notes"_s); }, 10'000));
}

TEST_F(NotesPanelTest, ALongDayMakesItsRowsAsTheListScrollsDown) {
    constexpr int kNotes = 300;
    int answered = 0;
    QObject context;
    for (int i = 0; i < kNotes; ++i)
        core().database().addNote(today(), u"Nota %1"_s.arg(i), u"trabajo"_s, &context,
                                  [&](const DbResult<Nothing>&) { ++answered; });
    // All the writes must be answered before the panel opens, so that its first read finds the
    // whole day.
    ASSERT_TRUE(waitUntil([&] { return answered == kNotes; }));
    openPanel();
    // The list needs a real layout here, since its scroll bar has no range to move through
    // otherwise.
    m_panel->show();
    EXPECT_LT(m_panel->rows().size(), kNotes) << "not all at once";
    EXPECT_LE(m_panel->findChild<QScrollArea*>()->height(), 170);

    QScrollBar* bar = m_panel->findChild<QScrollArea*>()->verticalScrollBar();
    // Each turn lets the layout take in the rows made so far, which raises the bar's maximum, and
    // then scrolls to the new end, which asks for more rows. The step limit ends the loop if rows
    // stop coming.
    for (int step = 0; step < kNotes && m_panel->rows().size() < kNotes; ++step) {
        QApplication::processEvents();
        bar->setValue(bar->maximum());
    }
    ASSERT_EQ(m_panel->rows().size(), kNotes);
    EXPECT_EQ(m_panel->rows().constLast()->shownText(), u"Nota 299"_s);
}

// A panel too short for the list at its full height: the list gives up height first, so only its
// own scroll bar shows, never the panel's beside it; in a very short one the list keeps a few
// lines and the panel scrolls.
TEST_F(NotesPanelTest, InAShortPanelOnlyOneScrollBarShowsAtATime) {
    constexpr int kNotes = 30;
    int answered = 0;
    QObject context;
    for (int i = 0; i < kNotes; ++i)
        core().database().addNote(today(), u"Nota número %1 del día"_s.arg(i), u"trabajo"_s,
                                  &context, [&](const DbResult<Nothing>&) { ++answered; });
    ASSERT_TRUE(waitUntil([&] { return answered == kNotes; }));
    openPanel();
    PanelFrame frame;
    // The fixture lets go of the panel here and `m_panel` is empty from now on, so the helpers
    // that read it cannot be used; lookups go through `panel`.
    NotesPanel* panel = m_panel.release();
    frame.setContent(panel);
    frame.show();
    // Direct children only, because the notes list inside the panel is a scroll area too and must
    // not be taken for the frame's own.
    const auto* outer = frame.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(outer);
    // The list's full height, a shorter one, its least, and the full one again.
    const struct {
        int windowHeight;
        // Zero means no exact height: the list must then be strictly between its least, 60, and
        // its full height, 170.
        int listHeight;
        bool panelScrolls;
    } cases[] = {{700, 170, false}, {440, 0, false}, {300, 60, true}, {700, 170, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowHeight);
        frame.setHeightCap(c.windowHeight, 128, 0);
        // Events are processed before and after `adjustSize()`: first so that the new cap reaches
        // the layouts, then so that the resize settles before bars and heights are read.
        QApplication::processEvents();
        frame.adjustSize();
        QApplication::processEvents();
        EXPECT_EQ(outer->verticalScrollBar()->isVisible(), c.panelScrolls);
        EXPECT_TRUE(findByAccessibleName<QScrollArea>(panel, u"Lista de notas"_s)
                        ->verticalScrollBar()
                        ->isVisible());
        if (c.listHeight > 0) {
            EXPECT_EQ(findByAccessibleName<QScrollArea>(panel, u"Lista de notas"_s)->height(),
                      c.listHeight);
        } else {
            EXPECT_LT(findByAccessibleName<QScrollArea>(panel, u"Lista de notas"_s)->height(), 170);
            EXPECT_GT(findByAccessibleName<QScrollArea>(panel, u"Lista de notas"_s)->height(), 60);
        }
    }
}

// Tab walks each row's controls as they stand, the reminder editor right after its note's row.
TEST_F(NotesPanelTest, TabWalksTheRowsAndTheReminderEditorInScreenOrder) {
    addNote(u"Uno"_s);
    addNote(u"Dos"_s);
    openPanel();
    m_panel->show();
    remindButton(rowOf(u"Uno"_s))->click();
    ASSERT_TRUE(openEditor());
    // Widgets laid out in a shown panel show once the event loop turns.
    QApplication::processEvents();
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends on coming back to the field; the limit of 200
    // stops it should it never return. Widgets that Tab would skip, being hidden or not taking Tab
    // focus, are left out.
    for (QWidget* widget = named<QLineEdit>(u"Nueva nota"_s)->nextInFocusChain();
         widget != named<QLineEdit>(u"Nueva nota"_s) && chain.size() < 200;
         widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(m_panel.get()))
            chain.append(widget);
    // One filter button stands for the filters, which come before the rows.
    const QList<QWidget*> expected{m_panel->filterButton(u"personal"_s),
                                   doneBox(rowOf(u"Uno"_s)),
                                   remindButton(rowOf(u"Uno"_s)),
                                   deleteButton(rowOf(u"Uno"_s)),
                                   dateField(openEditor()),
                                   doneBox(rowOf(u"Dos"_s)),
                                   remindButton(rowOf(u"Dos"_s)),
                                   deleteButton(rowOf(u"Dos"_s))};
    // `indexOf` gives -1 for a widget that is not in the chain, which is not greater than -1
    // either, so a missing control fails as well as a misplaced one. Other widgets may stand
    // between the expected ones.
    qsizetype previous = -1;
    for (QWidget* widget : expected) {
        const qsizetype at = chain.indexOf(widget);
        EXPECT_GT(at, previous) << widget->accessibleName().toStdString();
        previous = at;
    }
}

// Another program renames the notes table away: every write of a note fails at once. The panel
// shows what is stored as before, says under the field which change was not written, and drops
// the line once a change is written again.
TEST_F(NotesPanelTest, AChangeThatCannotBeWrittenIsToldUntilOneIs) {
    addNote(u"Pagar"_s);
    addNote(u"Cita"_s, u"personal"_s, m_clock.nowMs() + 20 * kMinute);
    openPanel();
    // The line under the field, as a screen reader finds it: by what it says.
    const auto shows = [&](QStringView text) {
        const auto* line = findOptionalByAccessibleName<QLabel>(m_panel.get(), text.toString());
        return line && line->isVisibleTo(m_panel.get());
    };
    EXPECT_FALSE(shows(kNoteHeldText));
    const auto renameNotes = [&](const QString& from, const QString& to) {
        SqliteConnection other;
        ASSERT_FALSE(other.open(m_dir.filePath(u"asistente.db"_s)).isError());
        const auto renamed = other.execute(u"ALTER TABLE %1 RENAME TO %2"_s.arg(from, to));
        ASSERT_FALSE(renamed.isError()) << renamed.error().toStdString();
    };
    renameNotes(u"notes"_s, u"notes_away"_s);

    const auto remindVia = [&](const QString& note, const QString& choice) {
        buttonIn(rowOf(note), u"Recordarme"_s)->click();
        ASSERT_TRUE(openEditor());
        buttonIn(openEditor(), choice)->click();
    };
    // Each line differs from the one before, so each shows that its own act failed.
    const struct {
        const char* act;
        std::function<void()> run;
        QStringView told;
    } cases[] = {
        {"add", [&] { typeNote(u"Comprar pan"_s); }, kNoteHeldText},
        {"tick", [&] { buttonIn(rowOf(u"Pagar"_s), u"Terminada"_s)->click(); },
         kNoteTickFailedText},
        {"delete",
         [&] {
             buttonIn(rowOf(u"Pagar"_s), u"Borrar"_s)->click();
             // Deleted for good once "Deshacer" is no longer offered.
             m_clock.advance(5'000);
         },
         kNoteDeleteFailedText},
        {"set a reminder", [&] { remindVia(u"Pagar"_s, u"En 1 h"_s); }, kReminderSetFailedText},
        {"clear a reminder", [&] { remindVia(u"Cita"_s, u"Quitar recordatorio"_s); },
         kReminderClearFailedText},
    };
    for (const auto& c : cases) {
        c.run();
        EXPECT_TRUE(waitUntil([&] { return shows(c.told); })) << c.act;
        EXPECT_EQ(shownTexts(), (QStringList{u"Pagar"_s, u"Cita"_s})) << c.act;
        EXPECT_FALSE(buttonIn(rowOf(u"Pagar"_s), u"Terminada"_s)->isChecked()) << c.act;
    }
    EXPECT_EQ(named<QLineEdit>(u"Nueva nota"_s)->text(), u"Comprar pan"_s)
        << "the note stays in the field";
    EXPECT_EQ(core().database().heldWrites(), 0) << "a failed statement is not kept to try again";

    renameNotes(u"notes_away"_s, u"notes"_s);
    click(buttonIn(rowOf(u"Pagar"_s), u"Terminada"_s));
    EXPECT_FALSE(shows(kReminderClearFailedText));
}
