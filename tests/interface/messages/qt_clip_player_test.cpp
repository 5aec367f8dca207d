// The cloud voice's clips played for real through the test desktop's sound server (a null
// output): a clip starts, ends and is let go; what cannot be decoded is refused, and the system
// voice then speaks in its place.

#include "companion/qt_clip_player.h"
#include "companion/clip_player_thread.h"
#include "companion/system_voice.h"
#include "companion/system_voice_thread.h"
#include "companion/voice_output.h"
#include "desktop_required.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    bool answered = false;
    std::optional<QString> refusal;
};

class QtClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            SKIP_WITHOUT_DESKTOP(
                "no sound server: run inside the test desktop (scripts/with-desktop)");
        QFile file(QStringLiteral(CHISPIN_TONE_MP3));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_tone = file.readAll();
    }

    ClipPlayer::Started recordInto(Outcome& outcome) {
        return [&outcome](const Result<Nothing>& started) {
            EXPECT_FALSE(outcome.answered) << "a clip is answered once";
            outcome.answered = true;
            if (started.isError())
                outcome.refusal = started.error();
        };
    }

    QByteArray m_tone;
    QtClipPlayer m_player;
};

TEST_F(QtClipPlayerTest, ClipStartsPlayingAndIsLetGoOnceItEnded) {
    Outcome outcome;
    m_player.play(m_tone, 0.5, recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome.answered; }));
    EXPECT_EQ(outcome.refusal, std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return !m_player.holdsClip(); })) << "the clip is 0.4 s long";
}

TEST_F(QtClipPlayerTest, WhatCannotBeDecodedIsRefused) {
    for (const QByteArray& bad : {QByteArray("<html>not audio</html>"), QByteArray()}) {
        Outcome outcome;
        m_player.play(bad, 0.5, recordInto(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.answered; }));
        EXPECT_NE(outcome.refusal, std::nullopt) << bad.constData();
        EXPECT_FALSE(m_player.holdsClip());
    }
}

TEST_F(QtClipPlayerTest, NewerClipCutsOffTheOneBefore) {
    Outcome first;
    m_player.play(m_tone + m_tone + m_tone, 0.5, recordInto(first));
    ASSERT_TRUE(waitUntil([&] { return first.answered; }));
    Outcome second;
    m_player.play(m_tone, 0.5, recordInto(second));
    ASSERT_TRUE(waitUntil([&] { return second.answered; }));
    EXPECT_EQ(second.refusal, std::nullopt);
    m_player.stop();
    EXPECT_FALSE(m_player.holdsClip());
}

// On a thread of its own, in a burst of clips asked for with no pause or 30 ms apart (each cut
// off by the next, as messages following each other are), every clip is answered once and on the
// asking thread, and the newest one starts: one overtaken before its turn is refused, never left
// to hold the thread for the ones after it.
TEST_F(QtClipPlayerTest, OnItsOwnThreadTheNewestClipOfABurstStartsAndEveryClipIsAnswered) {
    for (const int pauseMs : {0, 30}) {
        SCOPED_TRACE(pauseMs);
        ClipPlayerThread player;
        QList<Outcome> outcomes(10);
        QList<bool> onThisThread;
        for (Outcome& outcome : outcomes) {
            player.stop();
            player.play(m_tone, 0.5, [&](const Result<Nothing>& started) {
                onThisThread.append(QThread::currentThread() == qApp->thread());
                recordInto(outcome)(started);
            });
            QTest::qWait(pauseMs);
        }
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const Outcome& outcome) { return outcome.answered; });
        }));
        EXPECT_EQ(outcomes.last().refusal, std::nullopt) << outcomes.last().refusal->toStdString();
        EXPECT_EQ(onThisThread, QList<bool>(outcomes.size(), true));
    }
}

class RecordingSystemVoice final : public SystemVoice {
public:
    void say(const QString& words, double) override { said.append(words); }
    void stop() override {}
    QStringList said;
};

TEST_F(QtClipPlayerTest, RefusedClipIsSpokenByTheSystemVoice) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(u"settings.json"_s));
    RecordingSystemVoice system;
    VoiceOutput voice(
        settings,
        [](const QString&, const QString&, const QString&, VoiceOutput::ClipReply reply) {
            reply(QByteArray("fish_503 is no audio"));
        },
        system, &m_player);
    bool done = false;
    voice.speak(TextVoice{u"Hola"_s}, {true, {}, u"s1"_s, 0.8}, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(system.said, QStringList{u"Hola"_s});
    EXPECT_NE(voice.lastVoiceError(), std::nullopt);
}

// Records what the test desktop's sound server plays ("out.monitor"), as 16-bit samples.
class SoundRecorder {
public:
    SoundRecorder() {
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, &m_parec,
                         [this] { m_samples += m_parec.readAllStandardOutput(); });
        m_parec.start(u"parec"_s,
                      {u"--raw"_s, u"--format=s16le"_s, u"--rate=8000"_s, u"--channels=1"_s,
                       u"--latency-msec=50"_s, u"-d"_s, u"out.monitor"_s});
        m_parec.waitForStarted();
    }
    ~SoundRecorder() {
        m_parec.kill();
        m_parec.waitForFinished();
    }

    static constexpr int kSamplesPerMs = 8;

    qsizetype position() const { return m_samples.size() / 2; }
    // Whether anything audible was played from sample `from` on.
    bool soundSince(qsizetype from) const {
        for (qsizetype i = from; i < position(); ++i)
            if (audible(i))
                return true;
        return false;
    }
    // Whether the sound played from sample `from` on falls silent for `silentMs` within `withinMs`
    // of it; unknown (nullopt) until enough was recorded to tell. Counted in recorded samples, not
    // in time passing here: the recording reaches this process late on a busy machine.
    std::optional<bool> fallsSilent(qsizetype from, int silentMs, int withinMs) const {
        const qsizetype silent = qsizetype(silentMs) * kSamplesPerMs;
        const qsizetype within = from + qsizetype(withinMs) * kSamplesPerMs;
        qsizetype quietFrom = from;
        for (qsizetype i = from; i < position() && quietFrom <= within; ++i) {
            if (audible(i))
                quietFrom = i + 1;
            else if (i + 1 - quietFrom >= silent)
                return true;
        }
        if (quietFrom > within || position() >= within + silent)
            return false;
        return std::nullopt;
    }

private:
    bool audible(qsizetype i) const {
        return std::abs(reinterpret_cast<const qint16*>(m_samples.constData())[i]) > 500;
    }

    QProcess m_parec;
    QByteArray m_samples;
};

TEST_F(QtClipPlayerTest, CloudClipsAndTheSystemVoiceSoundAndANewerUtteranceCutsTheOlderOff) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(u"settings.json"_s));
    SystemVoiceThread system;
    bool cloudAnswers = true;
    VoiceOutput voice(
        settings,
        [&](const QString&, const QString&, const QString&, VoiceOutput::ClipReply reply) {
            reply(cloudAnswers ? Result<QByteArray>(m_tone) : Failure{u"no_key"_s});
        },
        system, &m_player);
    const VoiceSettings speaking{true, {}, u"s1"_s, 0.8};
    SoundRecorder recorder;
    const auto soundWithin = [&](int ms) {
        const qsizetype from = recorder.position();
        return waitUntil([&] { return recorder.soundSince(from); }, ms);
    };
    const auto silentFor = [&](int ms) {
        const qsizetype from = recorder.position();
        QTest::qWait(ms);
        return !recorder.soundSince(from);
    };

    voice.speak(TextVoice{u"Hola"_s}, speaking);
    EXPECT_TRUE(soundWithin(10'000)) << "the cloud clip";
    ASSERT_TRUE(waitUntil([&] { return silentFor(500); }));

    // Some twenty seconds of speech, pauses between its sentences shorter than a second.
    cloudAnswers = false;
    QString longSpeech;
    for (int i = 0; i < 3; ++i)
        longSpeech +=
            u"Esta es una frase larga que la voz del sistema tarda varios segundos en "
            u"decir entera, palabra por palabra, sin ninguna prisa. "_s;
    voice.speak(TextVoice{longSpeech}, speaking);
    EXPECT_TRUE(soundWithin(kPatienceMs)) << "the system voice";

    // The speech still has many seconds to go; a short clip takes its place and ends, and then
    // all is quiet. The clip may start late and the speech may take a moment to stop, but not
    // the seconds that are left of it.
    cloudAnswers = true;
    const qsizetype cut = recorder.position();
    voice.speak(TextVoice{u"Hola"_s}, speaking);
    std::optional<bool> quiet;
    EXPECT_TRUE(
        waitUntil([&] { return (quiet = recorder.fallsSilent(cut, 1'500, 10'000)).has_value(); }));
    EXPECT_EQ(quiet, true) << "the older utterance was cut off";
}

}  // namespace
