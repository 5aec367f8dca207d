// Eight hours of the companion's day in a few minutes of real time, reporting its resident memory
// at every simulated hour: the core with its routines (water every hour, a focus block every
// hour), notes with a reminder every few minutes, agenda reads every half hour against a stand-in
// for Google on the loopback address, the cloud voice's clips from a stand-in speech service
// played by a stand-in player, bubbles answered by a simulated user, and the evolutions the XP
// brings. Time runs on a manual clock; the database, the settings file and the host's commands
// are the real ones. The host's keys live in the desktop's Secret Service under a service of
// this benchmark, so run it inside the test desktop:
//   scripts/with-desktop build/tests/bench/day_soak [hours]
// Memory held for good shows as growth after the first hour, when every path has run once.

#include "alarms.h"
#include "autostart.h"
#include "autostart_commands.h"
#include "command_bridge.h"
#include "companion/clip_player.h"
#include "companion/day_key.h"
#include "companion/routine_timings.h"
#include "companion/system_voice.h"
#include "fake_http_server.h"
#include "google_agenda_answers.h"
#include "google_client.h"
#include "google_commands.h"
#include "google_session.h"
#include "host_client.h"
#include "host_network.h"
#include "input_state.h"
#include "manual_clock.h"
#include "resident_memory.h"
#include "secret_calls.h"
#include "secret_entries.h"
#include "settings/settings_store.h"
#include "shell/core/companion_core.h"
#include "shell/core/shell_window.h"
#include "speech/speech_commands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSecondMs = 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
// The simulated user answers a bubble this long after it shows.
constexpr qint64 kAnswerMs = 3 * kSecondMs;
constexpr qint64 kNoteEveryMs = 7 * kMinuteMs;
constexpr const char* kService = "chispin-day-soak";

// Google as the agenda reads it: an access token for every refresh, one event and one task
// today.
FakeHttpServer::Response answerAsGoogle(const FakeHttpServer::Request& request,
                                        const QByteArray& today) {
    const QByteArray path = request.target.split('?').first();
    if (path == "/token")
        return jsonAnswer(R"({"access_token":"at-1","expires_in":3600})");
    return agendaAnswer(path, today).value_or(jsonAnswer("{}"));
}

class CountingVoice final : public SystemVoice {
public:
    void say(const QString&, double) override { ++spoken; }
    void stop() override {}
    int spoken = 0;
};

// Starts every clip at once and lets go of it: the sound itself is not what is measured here.
class StandInPlayer final : public ClipPlayer {
public:
    void play(const QByteArray&, double, Started started) override {
        ++played;
        started(Nothing{});
    }
    void stop() override {}
    int played = 0;
};

class StillWindow final : public ShellWindow {
public:
    void show() override {}
    void hide() override {}
};

// The host's commands that the day uses, on the manual clock; the window services answer
// without a window.
class SoakHost {
public:
    SoakHost(ManualClock& clock, const QString& folder, const QUrl& speechService)
        : m_scheduler(m_alarms, clock, [this](const QString& id) { emit bridge.alarm(id); }),
          m_autostart("chispin-day-soak", "/bin/true") {
        registerAlarmCommands(bridge, m_scheduler);
        registerInputStateCommands(
            bridge, [] { return quint64(0); }, [] { return false; });
        registerAutostartCommands(bridge, m_autostart);
        registerSpeechCommands(bridge, SecretCalls(m_secrets), m_network,
                               {speechService, QDir(folder).filePath(u"tts"_s)});
        registerGoogleCommands(bridge, {m_session, m_secrets, m_network, clock});
        const Argument<bool> enabled{u"enabled"_s};
        for (const QString& name :
             {u"set_always_on_top"_s, u"set_hide_on_fullscreen"_s, u"set_keep_awake"_s})
            bridge.addCommand(name, {enabled},
                              [](const CommandArguments&) { return CommandResult::value(); });
    }

    // Keys as a connected user has them: a Google client and its refresh token, a voice key.
    bool storeKeys() {
        return !m_secrets
                    .write(SecretEntries::kGoogleClient,
                           QString::fromUtf8(clientRecordJson({u"id-1"_s, u"secret-1"_s})))
                    .isError() &&
               !m_secrets.write(SecretEntries::kGoogleRefreshToken, u"rt-1"_s).isError() &&
               !m_secrets.write(SecretEntries::kFishAudioKey, u"clave-1"_s).isError();
    }
    void removeKeys() {
        for (const char* entry : {SecretEntries::kGoogleClient, SecretEntries::kGoogleRefreshToken,
                                  SecretEntries::kFishAudioKey})
            m_secrets.remove(entry);
    }

    CommandBridge bridge;

private:
    SecretEntries m_secrets{kService};
    HostNetwork m_network;
    GoogleSession m_session;
    Alarms m_alarms;
    AlarmScheduler m_scheduler;
    platform::Autostart m_autostart;
};

// Lets the event loop run the answers of the database thread and the loopback servers.
void settle() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
    // No window is shown; the sprite sheets' images need a GUI application all the same.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toUtf8());
    QGuiApplication app(argc, argv);
    const int hours = argc > 1 ? std::atoi(argv[1]) : 8;
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "needs the Secret Service: run inside scripts/with-desktop\n");
        return 2;
    }

    // 8:00 today, local time.
    ManualClock clock(QDateTime(QDate::currentDate(), QTime(8, 0)).toMSecsSinceEpoch());
    const QByteArray today = dayKey(clock.nowMs()).toUtf8();
    FakeHttpServer google;
    google.setHandler([&today](const FakeHttpServer::Request& request) {
        return answerAsGoogle(request, today);
    });
    const QString base = google.url().toString();
    qputenv("CHISPIN_GOOGLE_TOKEN_URL", (base + u"/token"_s).toUtf8());
    qputenv("CHISPIN_GOOGLE_CALENDAR_BASE", (base + u"/calendar/v3/"_s).toUtf8());
    qputenv("CHISPIN_GOOGLE_TASKS_BASE", (base + u"/tasks/v1/"_s).toUtf8());
    FakeHttpServer speech;
    QFile tone(QStringLiteral(CHISPIN_TONE_MP3));
    if (!tone.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the test clip is missing\n");
        return 2;
    }
    const QByteArray clip = tone.readAll();
    speech.setHandler([&clip](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, {{"Content-Type", "audio/mpeg"}}, clip};
    });

    SoakHost host(clock, home.path(), speech.url());
    if (!host.storeKeys()) {
        std::fprintf(stderr, "the Secret Service refused the keys\n");
        return 2;
    }
    HostClient hostClient(host.bridge);
    SettingsStore settings(QDir(home.path()).filePath(u"settings.json"_s));
    StillWindow window;
    CountingVoice systemVoice;
    StandInPlayer player;
    CompanionCore core(hostClient, clock, settings, window,
                       QDir(home.path()).filePath(u"asistente.db"_s), systemVoice, &player);

    // The user: answers every question with its first choice a little after it shows; the
    // mascot: ends each animation that waits for its end a little after it began.
    auto answerTimer = clock.createTimer();
    auto animationTimer = clock.createTimer();
    int bubbles = 0, evolutions = 0;
    QObject::connect(&core.state(), &ShellState::bubbleChanged, &core, [&] {
        const auto& bubble = core.state().bubble();
        if (!bubble)
            return;
        ++bubbles;
        if (bubble->actions.isEmpty())
            return;
        answerTimer->start(kAnswerMs, [&core, id = bubble->id, label = bubble->actions[0].label] {
            core.state().pressAction(id, label);
        });
    });
    QObject::connect(&core.state(), &ShellState::animationChanged, &core,
                     [&](const AnimationRequestPtr& request) {
                         if (request->name == u"evolve"_s && !request->reverse)
                             ++evolutions;
                         if (request->onEnd)
                             animationTimer->start(800, [request] { request->onEnd(); });
                     });
    core.start();

    // A note every few minutes, reminding five minutes later; a focus block every hour.
    int notes = 0;
    auto noteTimer = clock.createTimer();
    std::function<void()> addNote = [&] {
        const QString day = dayKey(clock.nowMs());
        core.database().addNote(
            day, u"Nota %1"_s.arg(++notes), u"trabajo"_s, &core, [&, day](const auto&) {
                core.database().notesOfDay(day, &core, [&](const auto& read) {
                    if (read.isError() || read.value().isEmpty())
                        return;
                    qint64 newest = read.value().first().id;
                    for (const NoteRecord& note : read.value())
                        newest = std::max(newest, note.id);
                    core.database().setReminder(
                        newest, clock.nowMs() + 5 * kMinuteMs, &core,
                        [&](const auto&) { core.noteReminders().checkDueNotes(); });
                });
            });
        noteTimer->start(kNoteEveryMs, addNote);
    };
    noteTimer->start(kNoteEveryMs, addNote);

    std::printf("%-6s %14s\n", "hour", "resident MiB");
    double afterFirstHour = 0;
    double last = 0;
    for (int hour = 0; hour <= hours; ++hour) {
        if (hour > 0) {
            core.focus().startFocus(30);
            for (qint64 second = 0; second < kHourMs / kSecondMs; ++second) {
                clock.advance(kSecondMs);
                settle();
                if (second % 60 == 0)
                    QThread::msleep(1);  // the loopback servers and the database thread answer
            }
        }
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(5);
            settle();
        }
        last = residentMiB();
        if (hour == 1)
            afterFirstHour = last;
        std::printf("%-6d %14.2f\n", hour, last);
        std::fflush(stdout);
    }
    std::printf(
        "after the first hour: %+.2f MiB; %d bubbles, %d notes, %d clips played, %d by "
        "the system voice, %d evolutions, %lld requests to Google, %lld to the voice "
        "service\n",
        last - afterFirstHour, bubbles, notes, player.played, systemVoice.spoken, evolutions,
        static_cast<long long>(google.requests().size()),
        static_cast<long long>(speech.requests().size()));
    // What the database thread still has to write is written before the end.
    for (int i = 0; i < 200; ++i) {
        QThread::msleep(10);
        settle();
    }
    host.removeKeys();
    return 0;
}
