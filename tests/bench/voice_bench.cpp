// From `speak` of a phrase already in the disk cache to its clip playing on the sound server: the
// command bridge, the cache read, the decoder's and the audio output's start, after the clip before
// has ended or while it still plays (then cutting it off is part of the time). Also the resident
// memory around 200 different utterances: the clips must be let go. Run inside the test desktop
// (scripts/with-desktop), whose sound server has a silent output.

#include "command_bridge.h"
#include "companion/clip_player_thread.h"
#include "companion/qt_clip_player.h"
#include "companion/system_voice.h"
#include "companion/voice_output.h"
#include "host_client.h"
#include "host_network.h"
#include "secret_calls.h"
#include "secret_entries.h"
#include "resident_memory.h"
#include "settings/settings_store.h"
#include "sound_recorder.h"
#include "speech/speech_cache.h"
#include "speech/speech_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class CountingVoice final : public SystemVoice {
public:
    void say(const QString&, double) override { ++spoken; }
    void stop() override {}
    int spoken = 0;
};

// The host's speech commands over a cache folder holding the test clip under `phrases`.
class CachedVoice {
public:
    explicit CachedVoice(const QStringList& phrases) {
        QFile tone(QStringLiteral(CHISPIN_TONE_MP3));
        m_ready = tone.open(QIODevice::ReadOnly);
        const QByteArray clip = tone.readAll();
        const SpeechCache cache(m_folder);
        for (const QString& phrase : phrases)
            cache.store(SpeechCache::fileName(u"s1"_s, {}, phrase), clip);
        registerSpeechCommands(m_bridge, SecretCalls(m_secrets), m_network,
                               {QUrl(u"http://127.0.0.1:9"_s), m_folder});
    }

    bool ready() const { return m_ready; }
    // Speaks `words` and returns once its clip is playing (or the system voice took it).
    void speak(ClipPlayer& player, const QString& words) {
        VoiceOutput output(m_settings, std::bind_front(&HostClient::fishTts, &m_host), m_system,
                           &player);
        QEventLoop loop;
        output.speak(TextVoice{words}, {true, {}, u"s1"_s, 0.5}, [&loop] { loop.quit(); });
        loop.exec();
    }
    bool anyRefused() const { return m_system.spoken > 0; }
    int refused() const { return m_system.spoken; }
    // A voice output over these clips that is not waited for.
    std::unique_ptr<VoiceOutput> output(ClipPlayer& player) {
        return std::make_unique<VoiceOutput>(
            m_settings, std::bind_front(&HostClient::fishTts, &m_host), m_system, &player);
    }

private:
    QTemporaryDir m_dir;
    QString m_folder = QDir(m_dir.path()).filePath(u"tts"_s);
    bool m_ready = false;
    SecretEntries m_secrets{"chispin-voice-bench"};
    HostNetwork m_network;
    CommandBridge m_bridge;
    HostClient m_host{m_bridge};
    SettingsStore m_settings{m_dir.filePath(u"settings.json"_s)};
    CountingVoice m_system;
};

// Lets the event loop run for `ms` milliseconds, or until the player has let its clip go.
void playFor(const QtClipPlayer& player, int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!player.holdsClip() || (ms >= 0 && elapsed.elapsed() >= ms))
            loop.quit();
    });
    check.start(5);
    loop.exec();
}

// The argument is how long the clip before plays until the next `speak`: -1 to its end, 0 only
// until the event loop has turned once after it started.
void BM_SpeakCachedPhraseUntilPlaying(benchmark::State& state) {
    const QString words = u"¡Hola, Entrenador!"_s;
    CachedVoice voice({words});
    if (!voice.ready()) {
        state.SkipWithError("the test clip is missing");
        return;
    }
    QtClipPlayer player;
    for (auto _ : state) {
        voice.speak(player, words);
        state.PauseTiming();
        playFor(player, static_cast<int>(state.range(0)));
        state.ResumeTiming();
    }
    if (voice.anyRefused())
        state.SkipWithError("a clip was refused and the system voice spoke");
}
BENCHMARK(BM_SpeakCachedPhraseUntilPlaying)
    ->Arg(-1)
    ->Arg(200)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// From `speak` of a cached phrase to its first sound on the sound server, with the player warm
// (it played a clip just before) and the clip before it ended. The test clip itself opens with
// 69 ms of silence, as MPEG clips do.
void BM_SpeakCachedPhraseUntilHeard(benchmark::State& state) {
    const QString words = u"¡Hola, Entrenador!"_s;
    CachedVoice voice({words});
    SoundRecorder recorder;
    if (!voice.ready() || !recorder.running()) {
        state.SkipWithError("no test clip or no recorder: run inside scripts/with-desktop");
        return;
    }
    ClipPlayerThread player;
    std::unique_ptr<VoiceOutput> output = voice.output(player);
    output->speak(TextVoice{words}, {true, {}, u"s1"_s, 0.5});
    recorder.waitForSilence(1500);
    for (auto _ : state) {
        recorder.waitForSilence(800);
        QElapsedTimer since;
        since.start();
        output->speak(TextVoice{words}, {true, {}, u"s1"_s, 0.5});
        const double heard = recorder.untilSound(since, 5'000);
        if (heard < 0) {
            state.SkipWithError("the clip was not heard");
            return;
        }
        state.SetIterationTime(heard / 1000);
    }
}
BENCHMARK(BM_SpeakCachedPhraseUntilHeard)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Counts the clips that began to play.
class CountingClipPlayer final : public ClipPlayer {
public:
    void play(const QByteArray& mpeg, double volume, Started started) override {
        m_player.play(mpeg, volume, [this, started](const Result<Nothing>& outcome) {
            if (!outcome.isError())
                ++began;
            started(outcome);
        });
    }
    void stop() override { m_player.stop(); }
    int began = 0;

private:
    ClipPlayerThread m_player;
};

// Forty utterances of cached clips 100 to 300 ms apart, as a message said just after another
// began: the clips that began to play and those the player refused (the system voice then
// spoke), the longest time the interface's event loop did not turn, and the clips' starts heard
// on the sound server. A clip is heard only when its turn outlasts the way from `speak` to the
// first sound (BM_SpeakCachedPhraseUntilHeard: the test clip alone opens with 69 ms of silence),
// so the turns of at least 250 ms are counted too. Run inside the test desktop
// (scripts/with-desktop).
void BM_FortyQuickUtterances(benchmark::State& state) {
    QStringList phrases;
    for (int i = 0; i < 40; ++i)
        phrases.append(u"Frase rápida %1"_s.arg(i));
    CachedVoice voice(phrases);
    SoundRecorder recorder;
    if (!voice.ready() || !recorder.running()) {
        state.SkipWithError("no test clip or no recorder: run inside scripts/with-desktop");
        return;
    }
    CountingClipPlayer player;
    std::unique_ptr<VoiceOutput> output = voice.output(player);
    QRandomGenerator random(7);
    for (auto _ : state) {
        qint64 longestStall = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        ticks.start(1);
        int next = 0;
        // The last clip plays to its end.
        int longTurns = 1;
        QTimer speaking;
        speaking.setSingleShot(true);
        QObject::connect(&speaking, &QTimer::timeout, [&] {
            output->speak(TextVoice{phrases[next]}, {true, {}, u"s1"_s, 0.5});
            if (++next < phrases.size()) {
                const int turn = static_cast<int>(random.bounded(100, 301));
                longTurns += turn >= 250 ? 1 : 0;
                speaking.start(turn);
            }
        });
        speaking.start(0);
        // Forty gaps of 200 ms on average, and the last clip's end.
        const int heard = recorder.countOnsets(40 * 200 + 1500);
        state.counters["began"] = player.began;
        state.counters["refused"] = voice.refused();
        state.counters["heard"] = heard;
        state.counters["turns_of_250ms"] = longTurns;
        state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
    }
}
BENCHMARK(BM_FortyQuickUtterances)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each utterance plays a moment and is cut off by the next, as messages following each other do.
void BM_ResidentMemoryAroundTwoHundredUtterances(benchmark::State& state) {
    QStringList phrases;
    for (int i = 0; i <= 200; ++i)
        phrases.append(u"Frase número %1"_s.arg(i));
    CachedVoice voice(phrases);
    QtClipPlayer player;
    // The first utterance loads the media framework, which stays.
    voice.speak(player, phrases.first());
    playFor(player, -1);
    const double before = residentMiB();
    for (auto _ : state)
        for (int i = 1; i <= 200; ++i) {
            voice.speak(player, phrases[i]);
            playFor(player, 200);
        }
    playFor(player, -1);
    state.counters["before_MiB"] = before;
    state.counters["after_MiB"] = residentMiB();
    if (voice.anyRefused())
        state.SkipWithError("a clip was refused and the system voice spoke");
}
BENCHMARK(BM_ResidentMemoryAroundTwoHundredUtterances)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
