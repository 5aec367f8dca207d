#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Plays the cloud voice's MPEG clips, one at a time.
class ClipPlayer {
public:
    // Called once per clip: with none when playback began, else with why it was refused.
    using Started = std::function<void(const std::optional<QString>& refusal)>;

    virtual ~ClipPlayer() = default;
    // Plays `mpeg` at `volume` (0 to 1) and lets go of it once it has played.
    virtual void play(const QByteArray& mpeg, double volume, Started started) = 0;
    // Stops and forgets the clip that is playing, if any.
    virtual void stop() = 0;
};
