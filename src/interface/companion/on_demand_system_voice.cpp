/*
 * Puts off building the speech engine until the first call to say(); later calls reuse it, and
 * stop() before then does nothing.
 */
#include "on_demand_system_voice.h"

#include "qt_system_voice.h"

#include <QTextToSpeech>

OnDemandSystemVoice::OnDemandSystemVoice() = default;

// The voice speaks through the engine: it goes first.
OnDemandSystemVoice::~OnDemandSystemVoice() {
    m_voice.reset();
    m_engine.reset();
}

void OnDemandSystemVoice::say(const QString& words, double volume) {
    if (!m_voice) {
        // Made first, since the voice is built on it.
        m_engine = std::make_unique<QTextToSpeech>();
        m_voice = std::make_unique<QtSystemVoice>(*m_engine);
    }
    m_voice->say(words, volume);
}

void OnDemandSystemVoice::stop() {
    if (m_voice)
        m_voice->stop();
}
