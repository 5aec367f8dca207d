#pragma once

#include "animation_request.h"
#include "loaded_sheet.h"

#include <memory>

class Clock;
class SpriteCanvas;
class Timer;

// Plays one animation of a sprite sheet on a canvas, one timer per frame. Nothing is armed while
// the interface is hidden: the owner reports visibility changes and the animation pauses on its
// frame. A non-looping animation ends on its last frame, which stays until the next play or
// sheet.
class SpritePlayer {
public:
    SpritePlayer(SpriteCanvas& canvas, Clock& clock, bool visible = true);
    ~SpritePlayer();
    Q_DISABLE_COPY_MOVE(SpritePlayer)

    // Draws from `sheet` at `scale` device pixels per sheet pixel and restarts the current
    // animation, keeping its request.
    void setSheet(SheetPtr sheet, double scale);
    // Switches to the request's animation and starts it from its first frame, also when it is
    // the one already playing.
    void play(AnimationRequest request);
    // Whether the interface can be seen (not hidden, not minimised).
    void onVisibility(bool visible);
    // Stops for good: no more frames, visibility changes ignored.
    void destroy();

    // Frames shown since the current play started, the first being 0.
    int frame() const { return m_frame; }

private:
    const AnimationSpec* currentSpec() const;
    void restart();
    void schedule();
    void tick();
    void prepareFrames();
    void draw();

    SpriteCanvas& m_canvas;
    std::unique_ptr<Timer> m_timer;
    SheetPtr m_sheet;
    AnimationRequest m_request;
    int m_frame = 0;
    double m_scale = 1;
    bool m_visible;
    bool m_ended = false;
    bool m_destroyed = false;
};
