/*
 * Speaks one utterance at a time by requesting a cloud clip, and hands the words to the system
 * voice when the clip, the player or the start of playback fails. A call to speak numbers the
 * utterance and stops what sounds; the reply then goes through onAnswer to the clip player. Both
 * the reply and the player's start report compare their number with m_utterance before they change
 * anything.
 */
#include "voice_output.h"

#include "clip_player.h"
#include "fish_error_text.h"
#include "interface_logging.h"
#include "system_voice.h"

#include <QPointer>

VoiceOutput::VoiceOutput(const SettingsStore& settings, FishTts fishTts, SystemVoice& systemVoice,
                         ClipPlayer* clipPlayer, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_fishTts(std::move(fishTts)),
      m_systemVoice(systemVoice),
      m_clipPlayer(clipPlayer) {}

void VoiceOutput::speak(const Voice& voice, Done done) {
    speak(voice, readVoiceSettings(m_settings), std::move(done));
}

void VoiceOutput::speak(const Voice& voice, const VoiceSettings& settings, Done done) {
    if (!done)
        done = [] {};
    if (!settings.enabled) {
        done();
        return;
    }
    // Reached only with speech on: a call with speech off neither cuts off the current utterance
    // nor clears the last error.
    const quint64 utterance = ++m_utterance;
    // Whatever became of an earlier attempt, this one alone decides the last error.
    m_lastVoiceError.reset();
    if (m_clipPlayer)
        m_clipPlayer->stop();
    m_systemVoice.stop();

    const QString words = spokenWords(voice);
    // The reply may come after this object is gone; done is called even then, so that the caller
    // is not left waiting.
    m_fishTts(words, settings.voiceId, settings.model,
              [self = QPointer(this), utterance, words, volume = settings.volume,
               done = std::move(done)](const Result<QByteArray>& clip) {
                  if (self)
                      self->onAnswer(utterance, words, volume, clip, done);
                  else
                      done();
              });
}

void VoiceOutput::onAnswer(quint64 utterance, const QString& words, double volume,
                           const Result<QByteArray>& clip, const Done& done) {
    if (utterance != m_utterance) {
        qCDebug(lcVoice) << "dropped the late voice of an earlier message";
        done();
        return;
    }
    if (clip.isError()) {
        fallBack(clip.error(), words, volume);
        done();
        return;
    }
    if (!m_clipPlayer) {
        fallBack(QStringLiteral("audio playback is not available"), words, volume);
        done();
        return;
    }
    // The number is checked again when playback reports back, because a newer utterance may have
    // begun meanwhile; without that, an old failure would speak over it and overwrite its error.
    m_clipPlayer->play(
        clip.value(), volume,
        [self = QPointer(this), utterance, words, volume, done](const Result<Nothing>& started) {
            if (self && utterance == self->m_utterance) {
                if (started.isError())
                    self->fallBack(started.error(), words, volume);
            }
            done();
        });
}

void VoiceOutput::fallBack(const QString& error, const QString& words, double volume) {
    qCInfo(lcVoice).noquote() << "cloud voice failed, the system voice speaks:" << error;
    m_lastVoiceError = fishErrorText(error);
    m_systemVoice.say(words, volume);
}
