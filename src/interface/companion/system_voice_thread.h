#pragma once

#include "system_voice.h"

class QThread;

// The system voice on a thread of its own. The speech engine connects to the system's speech
// service when it is made, which can take seconds; so it is made there, on the first words, and
// the interface never waits for it.
class SystemVoiceThread final : public SystemVoice {
public:
    SystemVoiceThread();
    ~SystemVoiceThread() override;

    void say(const QString& words, double volume) override;
    void stop() override;

private:
    class Speaker;

    // Owned; see the destructor.
    QThread* m_thread;
    Speaker* m_speaker;
};
