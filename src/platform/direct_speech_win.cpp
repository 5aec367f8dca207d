#include "direct_speech.h"

namespace platform {

// Windows' speech engine (SAPI, through Qt) reads its short list of voices from the registry at
// once: there is no slow listing to avoid.
std::unique_ptr<DirectSpeech> openDirectSpeech(std::string_view) {
    return nullptr;
}

}  // namespace platform
