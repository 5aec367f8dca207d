#pragma once

#include <QString>

// The operating system's speech, in Spanish.
class SystemVoice {
public:
    // The pitch: 0.7 on the 0 to 2 scale of web speech, where 1 is normal, on the scale from -1
    // to 1 with 0 normal that Qt and the platform's direct speech use.
    static constexpr double kPitch = 0.7 - 1.0;

    virtual ~SystemVoice() = default;
    // Says `words` at `volume` (0 to 1).
    virtual void say(const QString& words, double volume) = 0;
    // Cancels all speech.
    virtual void stop() = 0;
};
