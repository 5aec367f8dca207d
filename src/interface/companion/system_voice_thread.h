#pragma once

#include "system_voice.h"

#include <functional>
#include <memory>

class QThread;

namespace platform {
class DirectSpeech;
}

// The system voice on a thread of its own. The speech engine connects to the system's speech
// service when it is made, which can take seconds; so it is made there, on the first words, and
// the interface never waits for it.
class SystemVoiceThread final : public SystemVoice {
public:
    // A direct connection to the system's speech service, or none.
    using DirectSpeechOpener = std::function<std::unique_ptr<platform::DirectSpeech>()>;

    // How long a voice stays after it fell quiet, for the next words.
    static constexpr int kReleaseAfterMs = 15'000;

    // `openDirect` (the platform's Spanish connection when empty) is called on the voice's thread
    // for the first words after each release.
    explicit SystemVoiceThread(DirectSpeechOpener openDirect = {},
                               int releaseAfterMs = kReleaseAfterMs);
    ~SystemVoiceThread() override;

    void say(const QString& words, double volume) override;
    void stop() override;

private:
    class Speaker;

    // Owned; see the destructor.
    QThread* m_thread;
    Speaker* m_speaker;
};
