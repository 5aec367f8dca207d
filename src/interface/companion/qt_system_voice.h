#pragma once

#include "system_voice.h"

class QTextToSpeech;

// The system voice through Qt's speech engine: the engine's first Spanish voice, a little lower
// than normal.
class QtSystemVoice final : public SystemVoice {
public:
    explicit QtSystemVoice(QTextToSpeech& speech);

    void say(const QString& words, double volume) override;
    void stop() override;

private:
    void chooseVoice();

    QTextToSpeech& m_speech;
    bool m_voiceChosen = false;
};
