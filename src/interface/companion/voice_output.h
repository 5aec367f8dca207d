#pragma once

#include "result.h"
#include "voice.h"
#include "voice_settings.h"

#include <QObject>

#include <functional>
#include <optional>

class ClipPlayer;
class SettingsStore;
class SystemVoice;

// Says the mascot's words aloud: with the cloud voice when the host delivers a clip, else with
// the system voice. Only one utterance sounds at a time: each one cuts off the one before, and a
// late answer for an older utterance is dropped.
class VoiceOutput final : public QObject {
    Q_OBJECT
public:
    // The clip's bytes, or the host's reason why there are none.
    using ClipReply = std::function<void(const Result<QByteArray>& clip)>;
    // Asks the host for `fish_tts`: the clip of `text` in voice `voiceId` by `model`.
    using FishTts = std::function<void(const QString& text, const QString& voiceId,
                                       const QString& model, ClipReply reply)>;
    // Called once per `speak` when it is over: the clip began, the system voice took the words,
    // speech is off, or a newer utterance took over.
    using Done = std::function<void()>;

    // `clipPlayer` may be none while the program cannot play clips: a clip then counts as refused.
    VoiceOutput(const SettingsStore& settings, FishTts fishTts, SystemVoice& systemVoice,
                ClipPlayer* clipPlayer, QObject* parent = nullptr);

    // Says `voice` with the stored voice settings.
    void speak(const Voice& voice, Done done = {});
    void speak(const Voice& voice, const VoiceSettings& settings, Done done = {});

    // Why the cloud voice failed on the latest attempt, in Spanish; none when it spoke, or while
    // the latest attempt is still on its way.
    std::optional<QString> lastVoiceError() const { return m_lastVoiceError; }

private:
    void onAnswer(quint64 utterance, const QString& words, double volume,
                  const Result<QByteArray>& clip, const Done& done);
    void fallBack(const QString& error, const QString& words, double volume);

    const SettingsStore& m_settings;
    FishTts m_fishTts;
    SystemVoice& m_systemVoice;
    ClipPlayer* m_clipPlayer;
    // Numbers the utterances; only the latest may sound.
    quint64 m_utterance = 0;
    std::optional<QString> m_lastVoiceError;
};
