#pragma once

#include <QString>

#include <functional>
#include <memory>

// What the mascot plays: an animation of its sheet, forwards or backwards, and what to do once a
// non-looping one has ended.
struct AnimationRequest {
    QString name = QStringLiteral("idle");
    bool reverse = false;
    std::function<void()> onEnd;
};

// Requests are handed around by pointer: a new request is a new record even when it asks for the
// same animation, and handing the same one again changes nothing.
using AnimationRequestPtr = std::shared_ptr<const AnimationRequest>;
