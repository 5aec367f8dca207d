#pragma once

#include "system_voice.h"

class QTextToSpeech;

// The system voice through Qt's speech engine: the engine's first Spanish voice, a little lower
// than normal.
class QtSystemVoice final : public SystemVoice {
public:
    // The pitch: 0.7 on the 0 to 2 scale of web speech, where 1 is normal, on Qt's scale from -1
    // to 1 with 0 normal.
    static constexpr double kPitch = 0.7 - 1.0;

    explicit QtSystemVoice(QTextToSpeech& speech);

    void say(const QString& words, double volume) override;
    void stop() override;

private:
    void chooseVoice();

    QTextToSpeech& m_speech;
    bool m_voiceChosen = false;
};
