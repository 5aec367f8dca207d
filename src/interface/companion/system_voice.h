#pragma once

#include <QString>

// The operating system's speech, in Spanish.
class SystemVoice {
public:
    virtual ~SystemVoice() = default;
    // Says `words` at `volume` (0 to 1).
    virtual void say(const QString& words, double volume) = 0;
    // Cancels all speech.
    virtual void stop() = 0;
};
