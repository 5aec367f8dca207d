#pragma once

#include "result.h"

#include <QByteArray>

#include <functional>

// Plays the cloud voice's MPEG clips, one at a time.
class ClipPlayer {
public:
    // Called once per clip: playback began, or the clip was refused and why.
    using Started = std::function<void(const Result<Nothing>& started)>;

    virtual ~ClipPlayer() = default;
    // Plays `mpeg` at `volume` (0 to 1) and lets go of it once it has played.
    virtual void play(const QByteArray& mpeg, double volume, Started started) = 0;
    // Stops and forgets the clip that is playing, if any.
    virtual void stop() = 0;
};
