/*
 * Test base that drives the notes panel against a real database. Its helpers turn the database's
 * callback calls into blocking ones through answerOf, so a test reads as straight steps. SetUp()
 * starts the companion before a test touches core(), and openPanel() must run before the helpers
 * that act on the panel or look at its rows, since they use m_panel unchecked.
 */
#pragma once

#include "companion/day_key.h"
#include "companion_rig.h"
#include "database_rig.h"
#include "shell/panels/note_row.h"
#include "shell/panels/notes_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

// The companion started on its files, with helpers to write and read notes directly and to open
// the notes panel as the stage does.
class NotesRig : public CompanionRig {
protected:
    void SetUp() override { start(); }

    // Worked out afresh from the clock on each call, so the helpers follow a clock that moves to
    // another day.
    QString today() const { return dayKey(m_clock.nowMs()); }

    qint64 addNote(const QString& text, const QString& tag = QStringLiteral("trabajo"),
                   std::optional<qint64> remindAt = std::nullopt) {
        const auto before = notesOf(today());
        const auto added = answerOf<Nothing>([&](QObject* context, auto callback) {
            core().database().addNote(today(), text, tag, context, callback);
        });
        EXPECT_FALSE(added.isError()) << added.error().toStdString();
        const auto after = notesOf(today());
        // The database call hands back no id, so the highest id of the day is taken as the new
        // note's.
        qint64 id = 0;
        for (const NoteRecord& note : after)
            id = std::max(id, note.id);
        if (remindAt)
            setReminder(id, remindAt);
        return id;
    }

    void setReminder(qint64 id, std::optional<qint64> at) {
        const auto set = answerOf<Nothing>([&](QObject* context, auto callback) {
            core().database().setReminder(id, at, context, callback);
        });
        EXPECT_FALSE(set.isError()) << set.error().toStdString();
    }

    // A failed read is reported and gives an empty list, because value() may not be taken from an
    // error.
    QList<NoteRecord> notesOf(const QString& day) {
        const auto notes = answerOf<QList<NoteRecord>>([&](QObject* context, auto callback) {
            core().database().notesOfDay(day, context, callback);
        });
        EXPECT_FALSE(notes.isError()) << notes.error().toStdString();
        return notes.isError() ? QList<NoteRecord>() : notes.value();
    }

    NoteRecord noteById(qint64 id) {
        for (const NoteRecord& note : notesOf(today()))
            if (note.id == id)
                return note;
        ADD_FAILURE() << "no note " << id << " today";
        return {};
    }

    // The panel as the stage makes it, its first read done.
    NotesPanel& openPanel() {
        m_panel = std::make_unique<NotesPanel>(core().database(), settings(), m_clock);
        QObject::connect(m_panel.get(), &NotesPanel::remindersChanged, m_panel.get(),
                         [this] { core().noteReminders().checkDueNotes(); });
        QObject::connect(&core(), &CompanionCore::dayChanged, m_panel.get(),
                         &NotesPanel::followDay);
        m_panel->resize(220, 400);
        EXPECT_TRUE(waitForLoad());
        return *m_panel;
    }

    // Runs `act` on the panel and waits for the read that follows it.
    bool actAndReload(const std::function<void()>& act) {
        // Connected before `act` runs, so a read that ends inside it still counts. The lambda
        // refers to a local, hence the disconnect before returning.
        bool loaded = false;
        const auto connection =
            QObject::connect(m_panel.get(), &NotesPanel::loaded, [&] { loaded = true; });
        act();
        const bool done = waitUntil([&] { return loaded; }, 10'000);
        QObject::disconnect(connection);
        return done;
    }

    bool waitForLoad() {
        // Needs a read still under way: one already finished sends no signal and the wait runs
        // out.
        return actAndReload([] {});
    }

    QStringList shownTexts() const {
        QStringList texts;
        for (const NoteRow* row : m_panel->rows())
            texts.append(row->shownText());
        return texts;
    }

    // The first match wins when texts repeat; null after a miss.
    NoteRow* rowOf(const QString& text) const {
        for (NoteRow* row : m_panel->rows())
            if (row->shownText() == text)
                return row;
        ADD_FAILURE() << "no row " << text.toStdString();
        return nullptr;
    }

    std::unique_ptr<NotesPanel> m_panel;
};
