#pragma once

#include "system_voice.h"

#include <functional>
#include <memory>

// Qt's speech engine, the system voice where the platform has no direct line to its speech
// service: made for the words to say, it holds every voice of the system. `quiet` is called when
// it has finished speaking or failed. Nothing where this build has no Qt speech module (the
// Windows build, where SAPI is the direct line).
std::unique_ptr<SystemVoice> makeEngineVoice(std::function<void()> quiet);
