#pragma once

#include <memory>
#include <string_view>

namespace platform {

// A connection of its own to the system's speech service, which speaks at once: speech-dispatcher
// on Linux, asked for a language instead of a voice out of a list of every installed voice (which
// takes seconds on a system with thousands); SAPI on Windows. Where there is none, Qt's speech
// engine speaks if the build has it. Calls block only as long as the service takes to take them
// in, and are made from one thread (on Windows it holds COM on that thread).
class DirectSpeech {
public:
    virtual ~DirectSpeech() = default;
    // Says `utf8` in the connection's language; `volume` from 0 to 1, `pitch` from -1 to 1 with 0
    // as normal. False when the service refused it.
    virtual bool say(std::string_view utf8, double volume, double pitch) = 0;
    // Cuts off what this connection is saying and what it has queued.
    virtual void stop() = 0;
    // Whether words it took are still being said or wait their turn: a connection let go then
    // would cut them off.
    virtual bool speaking() = 0;
};

// A connection speaking `language` (an IETF tag such as "es"), or none when the platform offers
// no direct way, the service cannot be reached or it has no voice for the language.
std::unique_ptr<DirectSpeech> openDirectSpeech(std::string_view language);

// False only where the system can tell that none of its voices speaks `language`: Windows, whose
// voices are listed for SAPI and for its newer speech (OneCore). Elsewhere the speech service
// picks a voice itself, and this is true.
bool hasVoiceFor(std::string_view language);

}  // namespace platform
