#include "direct_speech.h"
#include "desktop_required.h"
#include "wait_without_events.h"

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

// What the service took goes on alone: the connection says so until the end of the words, so it is
// not let go (which would cut them off) before then; a stop ends them at once.
TEST(DirectSpeech, SpeakingLastsUntilTheEndOfTheWordsOrAStop) {
    if (!std::getenv("SPEECHD_ADDRESS"))
        SKIP_WITHOUT_DESKTOP("no speech service: run inside the test desktop");
    const std::unique_ptr<platform::DirectSpeech> speech = platform::openDirectSpeech("es");
    ASSERT_NE(speech, nullptr);
    EXPECT_FALSE(speech->speaking());

    // Said in real time into the desktop's silent sound output: seconds, well past the check.
    ASSERT_TRUE(speech->say("Uno, dos, tres, cuatro, cinco.", 0.5, 0.0));
    EXPECT_TRUE(speech->speaking());
    EXPECT_TRUE(waitWithoutEvents([&] { return !speech->speaking(); }));

    ASSERT_TRUE(speech->say("Seis, siete, ocho, nueve, diez, once, doce.", 0.5, 0.0));
    speech->stop();
    EXPECT_TRUE(waitWithoutEvents([&] { return !speech->speaking(); }));
}

}  // namespace
