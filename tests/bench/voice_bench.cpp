// From `speak` of a phrase already in the disk cache to its clip playing on the sound server: the
// command bridge, the cache read, the decoder's and the audio output's start. "Warm" keeps the
// player between utterances; "Cold" makes it anew each time, as after 15 quiet seconds. Run inside
// the test desktop (scripts/with-desktop), whose sound server has a silent output.

#include "command_bridge.h"
#include "companion/qt_clip_player.h"
#include "companion/system_voice.h"
#include "companion/voice_output.h"
#include "host_network.h"
#include "secret_entries.h"
#include "settings/settings_store.h"
#include "speech/speech_cache.h"
#include "speech/speech_commands.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class CountingVoice final : public SystemVoice {
public:
    void say(const QString&, double) override { ++spoken; }
    void stop() override {}
    int spoken = 0;
};

void speakCachedPhrase(benchmark::State& state, bool newPlayerEachTime) {
    QFile tone(QStringLiteral(CHISPIN_TONE_MP3));
    if (!tone.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the test clip is missing");
        return;
    }
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"tts"_s);
    const QString words = u"¡Hola, Entrenador!"_s;
    SpeechCache(folder).store(SpeechCache::fileName(u"s1"_s, {}, words), tone.readAll());
    SecretEntries secrets("chispin-voice-bench");
    HostNetwork network;
    CommandBridge bridge;
    registerSpeechCommands(bridge, secrets, network, {QUrl(u"http://127.0.0.1:9"_s), folder});
    SettingsStore settings(dir.filePath(u"settings.json"_s));
    CountingVoice system;
    auto player = std::make_unique<QtClipPlayer>();
    const VoiceSettings voice{true, {}, u"s1"_s, 0.5};

    for (auto _ : state) {
        if (newPlayerEachTime) {
            state.PauseTiming();
            player = std::make_unique<QtClipPlayer>();
            state.ResumeTiming();
        }
        VoiceOutput output(
            settings,
            [&bridge](const QJsonObject& arguments, CommandReply reply) {
                bridge.invoke(u"fish_tts"_s, arguments, std::move(reply));
            },
            system, player.get());
        QEventLoop loop;
        output.speak(TextVoice{words}, voice, [&loop] { loop.quit(); });
        loop.exec();
        state.PauseTiming();
        player->stop();
        state.ResumeTiming();
    }
    if (system.spoken > 0)
        state.SkipWithError("a clip was refused and the system voice spoke");
}

void BM_SpeakCachedPhraseUntilPlaying_Warm(benchmark::State& state) {
    speakCachedPhrase(state, false);
}
void BM_SpeakCachedPhraseUntilPlaying_Cold(benchmark::State& state) {
    speakCachedPhrase(state, true);
}
BENCHMARK(BM_SpeakCachedPhraseUntilPlaying_Warm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpeakCachedPhraseUntilPlaying_Cold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
