// From `say` on the system voice to its first sound on the sound server, cold (a system voice
// made for these words) and warm (the same voice again, once the words before have ended). Run
// inside the test desktop (scripts/with-desktop): its speech service speaks into the sound
// server's silent output, whose monitor is recorded here.

#include "companion/system_voice_thread.h"
#include "sound_recorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

void firstWords(benchmark::State& state, bool warm) {
    SoundRecorder recorder;
    if (!recorder.running()) {
        state.SkipWithError("no recorder: run inside scripts/with-desktop");
        return;
    }
    recorder.waitForSilence(300);
    std::unique_ptr<SystemVoiceThread> voice;
    if (warm) {
        voice = std::make_unique<SystemVoiceThread>();
        voice->say(u"Hola."_s, 0.8);
        recorder.waitForSilence(3000);
    }
    double worst = 0;
    for (auto _ : state) {
        if (!warm)
            voice = std::make_unique<SystemVoiceThread>();
        QElapsedTimer since;
        since.start();
        voice->say(u"¡Hola, Entrenador!"_s, 0.8);
        const double ms = recorder.untilSound(since, 15'000);
        if (ms < 0) {
            state.SkipWithError("nothing was heard within 15 s");
            return;
        }
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        recorder.waitForSilence(3000);
        if (!warm)
            voice.reset();
    }
    state.counters["worst_ms"] = worst;
}

BENCHMARK_CAPTURE(firstWords, cold, false)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstWords, warm, true)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
