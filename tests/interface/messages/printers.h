/*
 * Lets GoogleTest print these types as readable text when a comparison fails; the functions are
 * inline because several test sources include them.
 */
#pragma once

#include "companion/voice.h"
#include "companion/voice_settings.h"

#include <QString>

#include <ostream>

// Readable failure messages for texts and voices.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// The leading word tells a phrase key from literal text, which could otherwise look the same in a
// failure.
inline void PrintTo(const PhraseVoice& voice, std::ostream* os) {
    *os << "phrase " << voice.key.toStdString();
}
inline void PrintTo(const TextVoice& voice, std::ostream* os) {
    *os << "text \"" << voice.text.toStdString() << '"';
}
inline void PrintTo(const VoiceSettings& v, std::ostream* os) {
    *os << "{enabled " << v.enabled << ", voiceId \"" << v.voiceId.toStdString() << "\", model \""
        << v.model.toStdString() << "\", volume " << v.volume << "}";
}
