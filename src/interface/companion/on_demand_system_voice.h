#pragma once

#include "system_voice.h"

#include <memory>

class QTextToSpeech;
class QtSystemVoice;

// The system voice, started on its first words: the speech engine connects to the system's
// speech service when it is made, which neither the first frame nor a silent session needs.
class OnDemandSystemVoice final : public SystemVoice {
public:
    OnDemandSystemVoice();
    ~OnDemandSystemVoice() override;

    void say(const QString& words, double volume) override;
    void stop() override;

private:
    std::unique_ptr<QTextToSpeech> m_engine;
    std::unique_ptr<QtSystemVoice> m_voice;
};
