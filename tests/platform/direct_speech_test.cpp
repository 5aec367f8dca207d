#include "desktop_required.h"
#include "direct_speech.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The speech service of the test desktop, reached directly: the words are taken at once, and a
// stop cuts them off.
TEST(DirectSpeech, SpeechDispatcherTakesSpanishWordsAndStopsThem) {
    if (!std::getenv("SPEECHD_ADDRESS"))
        SKIP_WITHOUT_DESKTOP("no speech service: run inside the test desktop");
    const std::unique_ptr<platform::DirectSpeech> speech = platform::openDirectSpeech("es");
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(speech->say("¡Hola, Entrenador!", 0.8, -0.3));
    speech->stop();
    EXPECT_TRUE(speech->say("Otra vez", 0.0, 0.0));
    speech->stop();
}

}  // namespace
