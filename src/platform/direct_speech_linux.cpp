/*
 * Speaks through a speech-dispatcher connection that is opened and given its language once, then
 * used for every utterance. The speech object owns the connection and closes it when destroyed,
 * hence no copying.
 */
#include "direct_speech.h"

#include <libspeechd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// speech-dispatcher's scales run from -100 to 100.
int speechdScale(double value) {
    return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * 100));
}

class SpeechDispatcher final : public DirectSpeech {
public:
    explicit SpeechDispatcher(SPDConnection* connection) : m_connection(connection) {}
    ~SpeechDispatcher() override { spd_close(m_connection); }
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

    bool say(std::string_view utf8, double volume, double pitch) override {
        // Volume is stretched over the whole scale: 0 gives -100, 0.5 gives 0 and 1 gives 100.
        spd_set_volume(m_connection, speechdScale(volume * 2 - 1));
        spd_set_voice_pitch(m_connection, speechdScale(pitch));
        // The copy adds the terminating null that a string_view need not have.
        const std::string text(utf8);
        return spd_say(m_connection, SPD_MESSAGE, text.c_str()) >= 0;
    }

    void stop() override { spd_cancel(m_connection); }

private:
    SPDConnection* m_connection;
};

}  // namespace

std::unique_ptr<DirectSpeech> openDirectSpeech(std::string_view language) {
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("chispin", "voice", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    free(error);
    if (!connection)
        return nullptr;
    const std::string tag(language);
    if (spd_set_language(connection, tag.c_str()) != 0) {
        // No object owns the connection yet, so it is closed by hand here.
        spd_close(connection);
        return nullptr;
    }
    return std::make_unique<SpeechDispatcher>(connection);
}

}  // namespace platform
