/*
 * Speaks through a borrowed QTextToSpeech engine, searching for a Spanish voice on the first say()
 * and setting pitch and volume before each utterance.
 */
#include "qt_system_voice.h"

#include <QTextToSpeech>

namespace {

bool isSpanish(const QLocale& locale) {
    return locale.name().toLower().startsWith(u"es");
}

}  // namespace

QtSystemVoice::QtSystemVoice(QTextToSpeech& speech) : m_speech(speech) {}

void QtSystemVoice::say(const QString& words, double volume) {
    // The search runs once; later calls keep its outcome, even when it found no voice.
    if (!m_voiceChosen) {
        chooseVoice();
        m_voiceChosen = true;
    }
    m_speech.setPitch(SystemVoice::kPitch);
    m_speech.setVolume(volume);
    m_speech.say(words);
}

void QtSystemVoice::stop() {
    m_speech.stop(QTextToSpeech::BoundaryHint::Immediate);
}

// The engine lists the voices of its current locale only, so the Spanish locales are visited in
// turn.
void QtSystemVoice::chooseVoice() {
    for (const QLocale& locale : m_speech.availableLocales()) {
        if (!isSpanish(locale))
            continue;
        m_speech.setLocale(locale);
        for (const QVoice& voice : m_speech.availableVoices()) {
            if (isSpanish(voice.locale())) {
                m_speech.setVoice(voice);
                return;
            }
        }
    }
    // Reached when no Spanish voice turned up; the loop may have left another locale set.
    m_speech.setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
}
