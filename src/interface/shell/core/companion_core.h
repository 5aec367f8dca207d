#pragma once

#include "agenda_state.h"
#include "alarm_routes.h"
#include "always_on_top_choice.h"
#include "companion/agenda_notices.h"
#include "companion/focus_routine.h"
#include "companion/local_database.h"
#include "companion/note_reminders.h"
#include "companion/progress.h"
#include "companion/voice_output.h"
#include "companion/water_routine.h"
#include "shell_state.h"
#include "state_routine_shell.h"

#include <QObject>

#include <memory>

class ClipPlayer;
class HostClient;
class SystemVoice;
class Timer;

// The companion without its widgets: the shell's state, the database with the progress kept in
// it, the voice, the routines with the routes of their alarms, and the window's always-on-top
// choice, wired to each other and to the host. Widgets draw from it and
// report the user's acts to it.
class CompanionCore final : public QObject {
    Q_OBJECT
public:
    CompanionCore(HostClient& host, Clock& clock, SettingsStore& settings, ShellWindow& window,
                  const QString& databasePath, SystemVoice& systemVoice, ClipPlayer* clipPlayer,
                  QObject* parent = nullptr);
    ~CompanionCore() override;

    ShellState& state() { return m_state; }
    Progress& progress() { return m_progress; }
    FocusRoutine& focus() { return m_focus; }
    WaterRoutine& water() { return m_water; }
    VoiceOutput& voice() { return m_voice; }
    NoteReminders& noteReminders() { return m_noteReminders; }
    LocalDatabase& database() { return m_database; }
    AgendaState& agenda() { return m_agenda; }
    AlwaysOnTopChoice& alwaysOnTop() { return m_alwaysOnTop; }

    // The stage the mascot shows; written to the settings store whenever it changes.
    const QString& species() const { return m_species; }

    // The mascot's size in percent, as the user last chose it.
    int mascotSize() const { return m_mascotSize; }
    // Stores a new size and announces it; the same size again changes nothing.
    void setMascotSize(int percent);
    // Stores whether Ctrl+Alt+Espacio opens the menu and asks the host for it; when the system
    // refuses the shortcut (another program holds it), a bubble says so.
    void setGlobalShortcut(bool enabled);
    // "Probar": plays the animation `name` until the next message or focus change.
    void previewAnimation(const QString& name);

    // What follows the first frame: the host's window services as stored, the registration to
    // start at log-on, the XP and the stage, the first water reminder in an hour, the focus block
    // kept from the last session, the greeting with what the settings store found, and 3 s later
    // the note reminders that came due meanwhile.
    void start();
    // Rereads the XP and today's stats.
    void refreshProgress();
    // Today's day key as the companion last saw it.
    const QString& day() const { return m_day; }
    // Another avatar was taken into use: rereads the XP and shows its stage, with no evolution.
    void followAvatarChange();

signals:
    // A new day began (a midnight passed, awake or asleep, or the clock or the zone moved past
    // one): `day` is its day key.
    void dayChanged(const QString& day);
    void speciesChanged(const QString& species);
    void mascotSizeChanged(int percent);

private:
    void setSpecies(const QString& species);
    // The stage changed through earned XP: evolve, switch the stage, evolve back, announce it.
    void startEvolution(const QString& from, const QString& to);
    void announceEvolution(const QString& from, const QString& to);
    // Says `text` after the bubble on show, aloud.
    void tell(const QString& text);
    void tellAboutSettings();
    void afterDataTrouble();
    // The wall clock may have jumped: every wait for a time of day or an instant is taken up again
    // from the new wall time.
    void followClock(qint64 movedMs, bool woke);
    // Starts the new day when the day key changed; arms the alarm for the next midnight.
    void followDay();

    HostClient& m_host;
    SettingsStore& m_settings;
    LocalDatabase m_database;
    Progress m_progress;
    VoiceOutput m_voice;
    ShellState m_state;
    StateRoutineShell m_routineShell;
    WaterRoutine m_water;
    FocusRoutine m_focus;
    AgendaNotices m_notices;
    AgendaState m_agenda;
    NoteReminders m_noteReminders;
    AlarmRoutes m_alarms;
    AlwaysOnTopChoice m_alwaysOnTop;
    std::unique_ptr<Timer> m_firstNotesCheck;
    Clock& m_clock;
    QString m_day;
    QString m_species;
    int m_mascotSize;
};
