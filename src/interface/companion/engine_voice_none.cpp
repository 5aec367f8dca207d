/*
 * Provides a factory that ignores its callback and yields no voice.
 */
#include "engine_voice.h"

std::unique_ptr<SystemVoice> makeEngineVoice(std::function<void()>) {
    return nullptr;
}
