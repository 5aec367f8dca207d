/*
 * Builds the companion's parts, connects them, and runs the sequences that cross several of them:
 * start-up, clock jumps, a new day, the return of the database and an evolution. The constructor
 * makes the connections; start() then hands the stored choices to the host, sets the routines
 * going and greets. Fired alarms come from the host as ids and pass through the alarm routes to
 * the routine concerned. Changes of stage, size and day are sent out as signals for the widgets.
 */
#include "companion_core.h"

#include "avatar/display_names.h"
#include "clock.h"
#include "companion/data_trouble_texts.h"
#include "companion/day_key.h"
#include "companion/evolution_voice.h"
#include "companion/messages.h"
#include "companion/routine_timings.h"
#include "companion/speech_text.h"
#include "companion/stage_for_xp.h"
#include "google_endpoints.h"
#include "host_client.h"
#include "init_autostart.h"
#include "interface_logging.h"
#include "settings/settings_notice_texts.h"
#include "settings/settings_store.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The same animation serves both halves of an evolution, forwards and reversed; `onEnd` carries
// the step that follows it.
AnimationRequestPtr evolveAnimation(bool reverse, std::function<void()> onEnd) {
    AnimationRequest request;
    request.name = u"evolve"_s;
    request.reverse = reverse;
    request.onEnd = std::move(onEnd);
    return std::make_shared<const AnimationRequest>(std::move(request));
}

}  // namespace

// Members are built in the order the header declares them, so the voice exists before the state
// whose lambda speaks through it, and the state before the routine shell. m_clock is declared
// late, so the initialisers above it use the `clock` parameter; the member is not bound yet at
// that point.
CompanionCore::CompanionCore(HostClient& host, Clock& clock, SettingsStore& settings,
                             ShellWindow& window, const QString& databasePath,
                             SystemVoice& systemVoice, ClipPlayer* clipPlayer, QObject* parent)
    : QObject(parent),
      m_host(host),
      m_settings(settings),
      m_database(databasePath, clock),
      m_progress(m_database, settings),
      m_voice(settings, std::bind_front(&HostClient::fishTts, &host), systemVoice, clipPlayer),
      m_state(host, clock, window, [this](const Voice& voice) { m_voice.speak(voice); }),
      m_routineShell(m_state, m_voice, host),
      m_water(m_routineShell, m_progress, settings),
      m_focus(m_routineShell, m_progress, settings, clock),
      m_notices(m_routineShell, settings, clock),
      m_agenda(host, m_state, m_routineShell, m_notices, clock,
               {GoogleEndpoints::fromEnvironment().calendarBase,
                GoogleEndpoints::fromEnvironment().tasksBase}),
      m_noteReminders(m_routineShell, m_database, settings, clock),
      m_alwaysOnTop(host, settings),
      m_firstNotesCheck(clock.createTimer()),
      m_clock(clock),
      m_species(settings.readSetting(SettingKeys::species).toString()),
      m_mascotSize(settings.readSetting(SettingKeys::mascotSize).toInt()) {
    m_state.setRefreshProgress([this] { refreshProgress(); });
    m_state.setRefreshAgenda([this] { m_agenda.refreshAgenda(); });
    m_alarms.setHandler(RoutineAlarm::Water, [this] { m_water.waterAlarm(); });
    m_alarms.setHandler(RoutineAlarm::Focus, [this] { m_focus.focusAlarm(); });
    m_alarms.setHandler(RoutineAlarm::Agenda, [this] { m_agenda.refreshAgenda(); });
    m_alarms.setHandler(RoutineAlarm::Notes, [this] { m_noteReminders.checkDueNotes(); });
    m_alarms.setHandler(RoutineAlarm::Day, [this] { followDay(); });
    m_alarms.setEventHandler([this](const QString& eventId) { m_notices.announceEvent(eventId); });
    connect(&host, &HostClient::clockChanged, this, &CompanionCore::followClock);
    connect(&host, &HostClient::alarm, this, [this](const QString& id) { m_alarms.dispatch(id); });
    connect(&m_focus, &FocusRoutine::blockChanged, this,
            [this] { m_state.setFocusBlock(m_focus.block()); });
    connect(&m_progress, &Progress::evolved, this, &CompanionCore::startEvolution);
    connect(&m_database, &LocalDatabase::troubleBegan, this, [this] {
        // A file that belongs to another program gets its own message, which names the file so
        // that the user can find it.
        if (!m_database.isAnotherProgramsFile()) {
            tell(kDataTroubleText.toString());
            return;
        }
        const QString text = kDataNotOursText.toString();
        // The bubble shows the path in place of %1; the spoken text drops the placeholder and the
        // space before it, so that no path is read aloud.
        m_state.sayAfterCurrent(text.arg(QDir::toNativeSeparators(m_database.filePath())),
                                TextVoice{speechText(QString(text).replace(u" %1"_s, QString()))});
    });
    connect(&m_database, &LocalDatabase::troubleEnded, this, &CompanionCore::afterDataTrouble);
}

CompanionCore::~CompanionCore() = default;

void CompanionCore::setGlobalShortcut(bool enabled) {
    // Stored before the host answers: the choice stays as the user made it even when the shortcut
    // is refused, and start() asks for it again next time.
    m_settings.writeSetting(SettingKeys::globalShortcut, enabled);
    m_host.setGlobalShortcut(enabled, this, [this](const Result<Nothing>& done) {
        if (!done.isError())
            return;
        // Other failures are nothing the user could act on from a bubble, so they go to the log.
        if (done.error() != QLatin1String("shortcut_taken")) {
            qCWarning(lcHost).noquote() << "the shortcut could not be set:" << done.error();
            return;
        }
        // Kept until answered: the greeting, or any message, waits behind it.
        m_state.say(QStringLiteral("Otro programa ya usa Ctrl+Alt+Espacio, así que ese atajo no "
                                   "abre a Chispín. Puedes quitarlo en Ajustes → Sistema."),
                    std::nullopt,
                    {BubbleAction{QStringLiteral("Ok"), [this] { m_state.closeBubble(); }}});
    });
}

void CompanionCore::start() {
    m_host.setAlwaysOnTop(m_alwaysOnTop.enabled());
    initAutostart(m_host, m_settings, this);
    // Written back, so the store holds every choice the host was given.
    const bool hide = m_settings.readSetting(SettingKeys::hideOnFullscreen).toBool(true);
    m_settings.writeSetting(SettingKeys::hideOnFullscreen, hide);
    m_host.setHideOnFullscreen(hide);
    const bool keepAwake = m_settings.readSetting(SettingKeys::keepAwake).toBool(true);
    m_settings.writeSetting(SettingKeys::keepAwake, keepAwake);
    m_host.setKeepAwake(keepAwake);
    setGlobalShortcut(m_settings.readSetting(SettingKeys::globalShortcut).toBool(true));
    // The stage follows the XP found; a change found here is no evolution.
    m_progress.refreshProgress(this, [this](const DbResult<qint64>& xp) {
        // When the XP cannot be read, the stage from the settings stays on show.
        if (!xp.isError())
            setSpecies(stageForXp(xp.value()).species);
    });
    m_water.start();
    m_agenda.refreshAgenda();
    m_focus.restoreFocus();
    const PickedMessage greeting = pickMessage(m_settings, MessageKey::greet);
    m_state.say(greeting.text, greeting.voice);
    // Comes after the greeting is handed over, because tell() places its text behind the current
    // bubble.
    tellAboutSettings();
    m_firstNotesCheck->start(kNotesFirstCheckMs, [this] { m_noteReminders.checkDueNotes(); });
    // Set before followDay so that its first call finds the day unchanged and just arms the
    // midnight alarm. An empty m_day would differ from today and announce a new day at every
    // start.
    m_day = dayKey(m_clock.nowMs());
    followDay();
}

// Delays worked out from the old wall time no longer fit, so each routine adjusts its own;
// followDay does the same for the midnight alarm and notices a date that changed with the jump.
void CompanionCore::followClock(qint64 movedMs, bool woke) {
    m_noteReminders.checkDueNotes();
    m_focus.followClock(movedMs);
    m_water.followClock(movedMs);
    m_notices.followClock();
    m_agenda.followClock(movedMs, woke);
    followDay();
}

void CompanionCore::followDay() {
    // Read once for both uses. Were the key taken just before midnight and the delay just after,
    // the old day would be kept and the alarm set for the midnight after, missing a day.
    const qint64 now = m_clock.nowMs();
    const QString today = dayKey(now);
    if (today != m_day) {
        // Updated before the refresh and the signal, so a listener that calls day() already gets
        // the new key.
        m_day = today;
        refreshProgress();
        m_agenda.followDay();
        emit dayChanged(today);
    }
    // Armed on every call, changed day or not: at 22:30 midnight is 90 minutes away, and after a
    // jump to 23:30 it is 30. An alarm that comes slightly early finds the same key and is simply
    // armed again.
    m_host.setAlarm(kDayAlarm.toString(), alarmDelayUntil(nextLocalMidnight(now), now));
}

void CompanionCore::tell(const QString& text) {
    m_state.sayAfterCurrent(text, TextVoice{speechText(text)});
}

// After the greeting: what the store found while the program was starting, then whatever comes.
void CompanionCore::tellAboutSettings() {
    // Trouble that began before this point sent its signal with nobody connected here, so the
    // present state is asked first. Connecting afterwards covers what comes later without telling
    // the same trouble twice.
    if (m_settings.startedOverDamagedFile())
        tell(kSettingsDamagedText.toString());
    if (m_settings.isTroubled())
        tell(kSettingsTroubleText.toString());
    connect(&m_settings, &SettingsStore::troubleBegan, this,
            [this] { tell(kSettingsTroubleText.toString()); });
    connect(&m_settings, &SettingsStore::troubleEnded, this,
            [this] { tell(kSettingsBackText.toString()); });
}

// Everything read while the database was away may be wrong, and what the user did meanwhile is
// written now.
void CompanionCore::afterDataTrouble() {
    tell(kDataBackText.toString());
    followAvatarChange();
    m_focus.heldWritesDone();
    // The answers kept back are handed over before the due notes are looked up, so that the check
    // follows what the user already answered.
    m_noteReminders.writeKeptAnswers();
    m_noteReminders.checkDueNotes();
}

void CompanionCore::setMascotSize(int percent) {
    if (percent == m_mascotSize)
        return;
    // The new size holds for this session and is announced even when storing it fails; the failure
    // is just logged.
    m_mascotSize = percent;
    if (!m_settings.writeSetting(SettingKeys::mascotSize, percent))
        qCWarning(lcSettings) << "the mascot size could not be stored";
    emit mascotSizeChanged(percent);
}

void CompanionCore::previewAnimation(const QString& name) {
    AnimationRequest request;
    request.name = name;
    m_state.setAnimation(std::make_shared<const AnimationRequest>(std::move(request)));
}

// No callback, so the stage is left alone here; followAvatarChange is the variant that also sets
// the stage from the XP it reads.
void CompanionCore::refreshProgress() {
    m_progress.refreshProgress(this, {});
}

void CompanionCore::followAvatarChange() {
    m_progress.refreshProgress(this, [this](const DbResult<qint64>& xp) {
        if (!xp.isError())
            setSpecies(stageForXp(xp.value()).species);
    });
}

void CompanionCore::setSpecies(const QString& species) {
    // Makes repeated calls harmless: when the XP read at start gives the stage already stored,
    // nothing is written and no signal goes out.
    if (species == m_species)
        return;
    m_species = species;
    if (!m_settings.writeSetting(SettingKeys::species, species))
        qCWarning(lcSettings) << "the stage could not be stored";
    emit speciesChanged(species);
}

// Runs as a chain: the forward animation ends, the stage is switched, the same animation plays in
// reverse, and its end clears the evolving flag and announces the result. The switch thus falls at
// the turning point between the halves. Both names are captured by value, since the signal's
// arguments may be gone by the time an animation ends.
void CompanionCore::startEvolution(const QString& from, const QString& to) {
    m_state.setEvolving(true);
    m_state.setAnimation(evolveAnimation(false, [this, from, to] {
        setSpecies(to);
        m_state.setAnimation(evolveAnimation(true, [this, from, to] {
            m_state.setEvolving(false);
            announceEvolution(from, to);
        }));
    }));
}

void CompanionCore::announceEvolution(const QString& from, const QString& to) {
    // Fills the message's placeholders: `antes` with the display name of the old stage, `nombre`
    // with that of the new one.
    const PickedMessage message = pickMessage(
        m_settings, MessageKey::evolve,
        {{u"antes"_s, displayName(m_settings, from)}, {u"nombre"_s, displayName(m_settings, to)}});
    // A custom message keeps the voice picked with it; otherwise the voice is the one
    // evolutionVoice gives for the new stage.
    m_state.say(message.text, message.custom ? message.voice : evolutionVoice(m_settings, to));
}
