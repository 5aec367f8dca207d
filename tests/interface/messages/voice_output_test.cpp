/*
 * Runs VoiceOutput against a fake host, clip player and system voice, with time moved by hand. An
 * utterance asks the host for a clip, hands the bytes to the player, and falls back to the system
 * voice if either of them fails. A test sets the host's answer first, then speaks, then advances
 * the clock, because answers arrive through timers. The fakes keep both a history of what they
 * were told and what is sounding now, so the tests can tell a cut-off utterance from one that was
 * never spoken.
 */
#include "companion/voice_output.h"
#include "clock.h"
#include "command_answer.h"
#include "companion/clip_player.h"
#include "companion/system_voice.h"
#include "manual_clock.h"
#include "messages_fixture.h"
#include "printers.h"

#include <QJsonObject>

namespace {

// The system voice; what it is saying is what it was last told, until it is stopped.
class FakeSystemVoice final : public SystemVoice {
public:
    void say(const QString& words, double volume) override {
        said.append(words);
        lastVolume = volume;
        sounding = words;
    }
    void stop() override {
        ++stops;
        sounding.reset();
    }

    QStringList said;
    double lastVolume = -1;
    int stops = 0;
    std::optional<QString> sounding;
};

// A clip player that starts a clip at once, refuses it, or holds the start back.
class FakeClipPlayer final : public ClipPlayer {
public:
    void play(const QByteArray& mpeg, double volume, Started started) override {
        // Recorded before the outcome is decided, so `played` also holds clips that were refused
        // or held back.
        played.append(mpeg);
        lastVolume = volume;
        // Holding back takes precedence over a refusal. The clip does not count as sounding, and
        // the test must call `heldStart` itself, since stop() does not answer it.
        if (holdStart) {
            heldStart = std::move(started);
            return;
        }
        // Set before `started` is called, so that whatever the callback runs already finds the
        // clip sounding.
        if (!refusal)
            sounding = mpeg;
        started(refusal ? Result<Nothing>(Failure{*refusal}) : Nothing{});
    }
    void stop() override {
        ++stops;
        sounding.reset();
    }

    QList<QByteArray> played;
    double lastVolume = -1;
    int stops = 0;
    std::optional<QByteArray> sounding;
    // Stays in force for later clips until a test changes it.
    std::optional<QString> refusal;
    bool holdStart = false;
    Started heldStart;
};

// The host's `fish_tts`: answers each text with what the test set for it, after its delay on the
// manual clock.
class FakeFishTts {
public:
    explicit FakeFishTts(Clock& clock) : m_clock(clock) {}

    // A second answer for the same text replaces the first.
    void answer(const QString& text, CommandResult result, qint64 delayMs = 0) {
        m_answers.insert(text, {std::move(result), delayMs});
    }

    VoiceOutput::FishTts function() {
        // The returned function keeps a pointer to this object, so the fake has to outlive the
        // VoiceOutput that holds it.
        return [this](const QString& text, const QString& voiceId, const QString& model,
                      VoiceOutput::ClipReply reply) {
            // Noted at once and not when the timer fires, so a test can check a request without
            // advancing the clock.
            requests.append({text, voiceId, model});
            // A text with no answer set fails with no_key and no delay. Several tests rely on this
            // to get a failure, or the system voice, without any setup.
            const auto [result, delayMs] =
                m_answers.value(text, {CommandResult::error(QStringLiteral("no_key")), 0});
            auto timer = m_clock.createTimer();
            // A delay of 0 goes through a timer too, which is why tests call advance(0) after
            // speaking.
            timer->start(static_cast<quint64>(delayMs), [reply = std::move(reply), result] {
                reply(receivedAnswer<QByteArray>(result));
            });
            // Kept so that the timer outlives this call; as a local it would be destroyed before
            // its delay had passed.
            m_timers.push_back(std::move(timer));
        };
    }

    // Each request's text, voice and model.
    QList<QStringList> requests;

private:
    Clock& m_clock;
    QHash<QString, std::pair<CommandResult, qint64>> m_answers;
    std::vector<std::unique_ptr<Timer>> m_timers;
};

// The fakes compare clips and never decode them, so the two need only differ from each other.
const QByteArray kClipA = QByteArrayLiteral("ID3 clip A");
const QByteArray kClipB = QByteArrayLiteral("ID3 clip B");

class VoiceOutputTest : public MessagesFixture {
protected:
    // Speaks `words` and counts the calls of its completion.
    void speak(const QString& words, VoiceSettings settings = kSettings) {
        // Counting, where a flag would do for "called", also exposes a second call. A completion
        // that never came reads as 0 through value().
        m_output.speak(TextVoice{words}, settings, [this, words] { ++m_done[words]; });
    }

    // At most one utterance sounds at any time.
    void expectAtMostOneSounding() const {
        EXPECT_FALSE(m_clips.sounding && m_system.sounding)
            << "clip and system voice sound together";
    }

    static inline const VoiceSettings kSettings{true, QStringLiteral("voz-1"), QStringLiteral("s1"),
                                                0.5};

    // The order of these members matters: the host takes the clock, and the output takes the
    // host's function and both voices. Being built after them, the output is also destroyed before
    // them.
    ManualClock m_clock;
    FakeFishTts m_host{m_clock};
    FakeSystemVoice m_system;
    FakeClipPlayer m_clips;
    VoiceOutput m_output{m_settings, m_host.function(), m_system, &m_clips};
    QHash<QString, int> m_done;
};

// Host error codes come out as Spanish texts, while the player's own refusal is passed on word for
// word. In each failing case the words must be spoken by the system voice, at the same volume the
// clip would have had.
TEST_F(VoiceOutputTest, TheCloudClipPlaysAndAnyFailureFallsBackToTheSystemVoice) {
    const struct {
        const char* name;
        CommandResult answer;
        std::optional<QString> refusal;
        bool clipSounds;
        std::optional<QString> error;
    } cases[] = {
        {"clip", CommandResult::bytes(kClipA), std::nullopt, true, std::nullopt},
        {"empty clip", CommandResult::bytes(QByteArray()), std::nullopt, true, std::nullopt},
        {"no key", CommandResult::error(QStringLiteral("no_key")), std::nullopt, false,
         QStringLiteral("Falta la API key.")},
        {"no credit", CommandResult::error(QStringLiteral("fish_402: {\"status\":402}")),
         std::nullopt, false,
         QStringLiteral("Sin créditos en Fish Audio (o el modelo no está en tu plan).")},
        {"refused", CommandResult::bytes(kClipA), QStringLiteral("Could not decode"), false,
         QStringLiteral("Could not decode")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier failure, so that a success shows the error cleared.
        speak(QStringLiteral("antes"));
        // No answer is set for "antes", so it fails with no_key and leaves an error behind.
        m_clock.advance(0);
        ASSERT_TRUE(m_output.lastVoiceError());

        m_host.answer(QStringLiteral("hola"), c.answer);
        m_clips.refusal = c.refusal;
        // Drops "antes", which the system voice has just spoken, so that only "hola" can show up
        // below.
        m_system.said.clear();
        speak(QStringLiteral("hola"));
        m_clock.advance(0);

        // Asks whether a clip is held, not whether it has bytes: in the "empty clip" case the
        // output passes the empty array on and leaves it to the player to refuse.
        EXPECT_EQ(m_clips.sounding.has_value(), c.clipSounds);
        EXPECT_EQ(m_system.said,
                  c.clipSounds ? QStringList() : QStringList{QStringLiteral("hola")});
        EXPECT_DOUBLE_EQ(c.clipSounds ? m_clips.lastVolume : m_system.lastVolume, 0.5);
        EXPECT_EQ(m_output.lastVoiceError(), c.error);
        EXPECT_EQ(m_done.value(QStringLiteral("hola")), 1);
        expectAtMostOneSounding();
        m_done.clear();
    }
}

TEST_F(VoiceOutputTest, WithoutAClipPlayerAClipCountsAsRefused) {
    // A separate output, because the fixture's own one has a player.
    VoiceOutput output{m_settings, m_host.function(), m_system, nullptr};
    m_host.answer(QStringLiteral("hola"), CommandResult::bytes(kClipA));
    output.speak(TextVoice{QStringLiteral("hola")}, kSettings);
    m_clock.advance(0);
    EXPECT_EQ(m_system.said, QStringList{QStringLiteral("hola")});
    EXPECT_TRUE(output.lastVoiceError());
}

TEST_F(VoiceOutputTest, TheHostIsAskedForTheWordsWithTheGivenOrStoredVoiceAndModel) {
    // The clock stands still until the end of the test, so both requests are checked before either
    // is answered.
    m_output.speak(PhraseVoice{QStringLiteral("waterDone")}, kSettings);
    ASSERT_EQ(m_host.requests.size(), 1);
    EXPECT_EQ(m_host.requests[0], (QStringList{QStringLiteral("¡Bien hecho! Sigue así."),
                                               QStringLiteral("voz-1"), QStringLiteral("s1")}));

    // No voiceId is stored, so the next request carries an empty one along with the stored model.
    ASSERT_TRUE(m_settings.writeSetting(
        SettingKeys::voice, QJsonObject{{QStringLiteral("model"), QStringLiteral("s2-pro")},
                                        {QStringLiteral("volume"), 0.3}}));
    m_output.speak(TextVoice{QStringLiteral("hola")});
    ASSERT_EQ(m_host.requests.size(), 2);
    EXPECT_EQ(m_host.requests[1],
              (QStringList{QStringLiteral("hola"), QString(), QStringLiteral("s2-pro")}));
    // Neither text has an answer set, so both fail with no_key, and the last words spoken are
    // "hola" at the stored volume of 0.3.
    m_clock.advance(0);
    EXPECT_DOUBLE_EQ(m_system.lastVolume, 0.3);
}

TEST_F(VoiceOutputTest, SpeechTurnedOffSaysNothingAndCutsNothingOff) {
    m_host.answer(QStringLiteral("uno"), CommandResult::bytes(kClipA));
    speak(QStringLiteral("uno"));
    m_clock.advance(0);
    // Taken once "uno" is sounding, so stops made while starting it are not counted.
    const int stops = m_clips.stops;

    ASSERT_TRUE(m_settings.writeSetting(SettingKeys::voice,
                                        QJsonObject{{QStringLiteral("enabled"), false}}));
    bool done = false;
    m_output.speak(TextVoice{QStringLiteral("dos")}, [&done] { done = true; });
    // The completion has run without the clock moving: with speech off there is no answer to wait
    // for.
    EXPECT_TRUE(done);
    // The one request is still that of "uno".
    EXPECT_EQ(m_host.requests.size(), 1);
    EXPECT_EQ(m_clips.stops, stops);
    EXPECT_EQ(m_clips.sounding, kClipA);

    // Given settings with speech on, as the voice test does, it speaks anyway.
    speak(QStringLiteral("tres"));
    m_clock.advance(0);
    EXPECT_EQ(m_system.said, QStringList{QStringLiteral("tres")});
}

// "dos" and "tres" are answered 300 ms after they are spoken, which separates two moments: the
// older sound must end at speak(), and the new one begins only with the answer. In between nothing
// sounds. The sequence covers both directions, clip to system voice and back.
TEST_F(VoiceOutputTest, EachUtteranceCutsOffTheOneBefore) {
    m_host.answer(QStringLiteral("uno"), CommandResult::bytes(kClipA));
    m_host.answer(QStringLiteral("dos"), CommandResult::error(QStringLiteral("network: down")),
                  300);
    m_host.answer(QStringLiteral("tres"), CommandResult::bytes(kClipB), 300);

    speak(QStringLiteral("uno"));
    m_clock.advance(0);
    EXPECT_EQ(m_clips.sounding, kClipA);

    speak(QStringLiteral("dos"));
    EXPECT_FALSE(m_clips.sounding) << "the clip stops as soon as the next utterance begins";
    m_clock.advance(300);
    EXPECT_EQ(m_system.sounding, QStringLiteral("dos"));

    speak(QStringLiteral("tres"));
    EXPECT_FALSE(m_system.sounding) << "system speech stops as soon as the next utterance begins";
    m_clock.advance(300);
    EXPECT_EQ(m_clips.sounding, kClipB);
    expectAtMostOneSounding();
}

// The first utterance is spoken at 0 ms with its answer due at 800, the second at 200 with its
// answer due at 300. The older answer therefore comes last, and must neither sound, nor be spoken,
// nor touch the error. Swapping which of the two fails covers both kinds of late answer.
TEST_F(VoiceOutputTest, ALateAnswerForAnEarlierUtteranceIsDropped) {
    const struct {
        const char* name;
        CommandResult first;
        CommandResult second;
        bool secondIsClip;
    } cases[] = {
        {"late clip", CommandResult::bytes(kClipA),
         CommandResult::error(QStringLiteral("fish_503: busy")), false},
        {"late failure", CommandResult::error(QStringLiteral("no_key")),
         CommandResult::bytes(kClipB), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigns new contents to the same object, so the reference held by `m_output` stays
        // valid.
        m_system = {};
        m_clips.played.clear();
        m_done.clear();
        m_host.answer(QStringLiteral("primero"), c.first, 800);
        m_host.answer(QStringLiteral("segundo"), c.second, 100);

        speak(QStringLiteral("primero"));
        m_clock.advance(200);
        speak(QStringLiteral("segundo"));
        m_clock.advance(100);
        // Read at 300 ms, after the second answer and before the first, to compare with once the
        // late one has arrived.
        const std::optional<QString> error = m_output.lastVoiceError();
        m_clock.advance(1000);

        if (c.secondIsClip) {
            EXPECT_EQ(m_clips.sounding, kClipB);
            EXPECT_EQ(m_clips.played, QList<QByteArray>{kClipB});
            EXPECT_EQ(m_system.said, QStringList());
        } else {
            EXPECT_EQ(m_system.sounding, QStringLiteral("segundo"));
            EXPECT_EQ(m_system.said, QStringList{QStringLiteral("segundo")});
            EXPECT_EQ(m_clips.played, QList<QByteArray>());
        }
        EXPECT_EQ(m_output.lastVoiceError(), error) << "the late answer leaves the error alone";
        // A dropped utterance still completes, and its late answer must not complete it a second
        // time.
        EXPECT_EQ(m_done.value(QStringLiteral("primero")), 1);
        EXPECT_EQ(m_done.value(QStringLiteral("segundo")), 1);
        expectAtMostOneSounding();
    }
}

TEST_F(VoiceOutputTest, EachAttemptSetsTheLastErrorAfreshEvenWhenItsAnswerIsDropped) {
    m_host.answer(QStringLiteral("uno"), CommandResult::error(QStringLiteral("fish_402: x")));
    speak(QStringLiteral("uno"));
    m_clock.advance(0);
    ASSERT_TRUE(m_output.lastVoiceError());

    m_host.answer(QStringLiteral("dos"), CommandResult::bytes(kClipA), 800);
    m_host.answer(QStringLiteral("tres"), CommandResult::bytes(kClipB), 100);
    speak(QStringLiteral("dos"));
    // Cleared by speak() itself, as the answer for "dos" is still 800 ms away.
    EXPECT_EQ(m_output.lastVoiceError(), std::nullopt) << "the error of an earlier attempt";
    m_clock.advance(200);
    speak(QStringLiteral("tres"));
    // Long enough for both answers: "tres" is due after 100 ms and the overtaken "dos" after 600.
    m_clock.advance(1000);
    EXPECT_EQ(m_clips.played, QList<QByteArray>{kClipB});
    EXPECT_EQ(m_output.lastVoiceError(), std::nullopt);
    EXPECT_EQ(m_done.value(QStringLiteral("dos")), 1) << "dropped, yet over";
}

TEST_F(VoiceOutputTest, AClipThatStartsAfterANewerUtteranceBeganChangesNothing) {
    m_clips.holdStart = true;
    m_host.answer(QStringLiteral("uno"), CommandResult::bytes(kClipA));
    speak(QStringLiteral("uno"));
    m_clock.advance(0);
    ASSERT_TRUE(m_clips.heldStart);
    // Moved out so that the test can answer it after "dos" has been spoken.
    const ClipPlayer::Started lateStart = std::move(m_clips.heldStart);

    m_clips.holdStart = false;
    speak(QStringLiteral("dos"));
    // "dos" has no answer set, so it goes to the system voice and never reaches the player.
    m_clock.advance(0);
    ASSERT_EQ(m_output.lastVoiceError(), QStringLiteral("Falta la API key."));

    // Were this refusal still heeded, the system voice would say "uno" and the last error would
    // become "stopped".
    lateStart(Failure{QStringLiteral("stopped")});
    EXPECT_EQ(m_system.said, QStringList{QStringLiteral("dos")});
    EXPECT_EQ(m_output.lastVoiceError(), QStringLiteral("Falta la API key."));
    EXPECT_EQ(m_done.value(QStringLiteral("uno")), 1);
}

TEST_F(VoiceOutputTest, AnAnswerAfterTheOutputIsGoneIsIgnored) {
    m_host.answer(QStringLiteral("uno"), CommandResult::error(QStringLiteral("no_key")), 100);
    {
        // Lives only in this block, while the host keeps the pending reply and calls it at 100 ms,
        // after the output has been destroyed. The reply has to notice that and do nothing.
        VoiceOutput output{m_settings, m_host.function(), m_system, &m_clips};
        output.speak(TextVoice{QStringLiteral("uno")}, kSettings);
    }
    m_clock.advance(100);
    EXPECT_EQ(m_system.said, QStringList());
}

}  // namespace
