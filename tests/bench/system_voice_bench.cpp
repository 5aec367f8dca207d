// From `say` on the system voice to its first sound on the sound server, cold (a system voice
// made for these words) and warm (the same voice again, once the words before have ended). Run
// inside the test desktop (scripts/with-desktop): its speech service speaks into the sound
// server's silent output, whose monitor is recorded here.

#include "companion/system_voice_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLoudSample = 500;

// What the sound server plays, as it plays it: 16-bit mono samples.
class Recorder {
public:
    Recorder() {
        m_parec.start(u"parec"_s, {u"-d"_s, u"out.monitor"_s, u"--raw"_s, u"--format=s16le"_s,
                                   u"--rate=16000"_s, u"--channels=1"_s, u"--latency-msec=5"_s});
        m_parec.waitForStarted();
    }
    ~Recorder() {
        m_parec.kill();
        m_parec.waitForFinished();
    }

    bool running() const { return m_parec.state() == QProcess::Running; }

    // Milliseconds from `since` to the first loud sample; -1 when none came within `limitMs`.
    double untilSound(const QElapsedTimer& since, int limitMs) {
        QEventLoop loop;
        double heard = -1;
        const auto listen = [&] {
            const QByteArray bytes = m_parec.readAll();
            const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
            for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
                if (std::abs(samples[i]) > kLoudSample) {
                    heard = static_cast<double>(since.nsecsElapsed()) / 1e6;
                    loop.quit();
                    return;
                }
            }
        };
        const QMetaObject::Connection reading =
            QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, &loop, listen);
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(reading);
        return heard;
    }

    // Lets the words under way end, and forgets what was recorded meanwhile.
    void waitForSilence(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        m_parec.readAll();
    }

private:
    QProcess m_parec;
};

void firstWords(benchmark::State& state, bool warm) {
    Recorder recorder;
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
