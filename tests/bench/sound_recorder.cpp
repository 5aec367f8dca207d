/*
 * Runs parec as a child process for the object's lifetime and scans its raw samples for loud ones.
 * The measuring methods turn a local event loop while output arrives and all drain the same pipe,
 * so they run one after another, and samples read by one are gone for the next.
 */
#include "sound_recorder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLoudSample = 500;
constexpr int kSamplesPerMs = 16;
// 20 ms at 16 samples per ms is 320 samples; shorter dips, such as a wave's zero crossings, do not
// split one sound into two.
constexpr int kSilenceBeforeOnset = 20 * kSamplesPerMs;

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

SoundRecorder::SoundRecorder() {
    m_parec.start(u"parec"_s, {u"-d"_s, u"out.monitor"_s, u"--raw"_s, u"--format=s16le"_s,
                               u"--rate=16000"_s, u"--channels=1"_s, u"--latency-msec=5"_s});
    m_parec.waitForStarted();
}

SoundRecorder::~SoundRecorder() {
    m_parec.kill();
    m_parec.waitForFinished();
}

double SoundRecorder::untilSound(const QElapsedTimer& since, int limitMs) {
    QEventLoop loop;
    double heard = -1;
    const auto listen = [&] {
        const QByteArray bytes = m_parec.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
            if (std::abs(samples[i]) > kLoudSample) {
                // The time is taken when the chunk is read, not from the sample's place in it.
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

void SoundRecorder::waitForSilence(int ms) {
    runFor(ms);
    m_parec.readAll();
}

int SoundRecorder::countOnsets(int ms) {
    // Read as it comes: a full pipe would hold the recorder up and lose sound.
    QByteArray bytes;
    const QMetaObject::Connection reading = QObject::connect(
        &m_parec, &QProcess::readyReadStandardOutput, [&] { bytes += m_parec.readAll(); });
    runFor(ms);
    // The lambda writes to the local `bytes`, so it must be disconnected before this method
    // returns.
    QObject::disconnect(reading);
    bytes += m_parec.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    int onsets = 0;
    // Starting with the silence already full lets a sound that is loud from the first sample
    // count.
    int quiet = kSilenceBeforeOnset;
    for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
        if (std::abs(samples[i]) > kLoudSample) {
            if (quiet >= kSilenceBeforeOnset)
                ++onsets;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}
