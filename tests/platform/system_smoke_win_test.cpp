// The Windows system queries answer without crashing (under Wine in the cross build).

#include "direct_speech.h"
#include "execution_state.h"
#include "fullscreen_probe.h"
#include "idle_time.h"
#include "primary_button.h"
#include "window_hints.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace {

TEST(SystemSmokeTest, IdleTimeAnswersWholeSeconds) {
    platform::IdleTime idle;
    const std::uint64_t first = idle.seconds();
    // Unsigned 32-bit milliseconds: never more than 49.7 days.
    EXPECT_LE(first, 0xFFFFFFFFull / 1000);
    Sleep(1100);
    EXPECT_GE(idle.seconds(), first);
}

TEST(SystemSmokeTest, PrimaryButtonIsUpWithoutAUser) {
    platform::PrimaryButton button;
    EXPECT_FALSE(button.held());
}

TEST(SystemSmokeTest, FullscreenProbeAnswers) {
    platform::FullscreenProbe probe;
    EXPECT_FALSE(probe.fullscreenAppInFront());  // nothing is full screen in a test session
}

// The request is the calling thread's: setting the same state again answers the previous one.
TEST(SystemSmokeTest, KeepAwakeSetsAndClearsTheThreadState) {
    std::thread worker([] {
        platform::ExecutionState state;
        state.setKeepAwake(true);
        state.setKeepAwake(true);
        EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED),
                  static_cast<EXECUTION_STATE>(0x80000003));
        state.setKeepAwake(false);
        EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS),
                  static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
    });
    worker.join();
}

// Wine installs no voice: SAPI is asked and answers that there is none, also for a tag that names
// no language.
TEST(SystemSmokeTest, DirectSpeechWithoutAVoiceIsNone) {
    EXPECT_EQ(platform::openDirectSpeech("es"), nullptr);
    EXPECT_EQ(platform::openDirectSpeech("no es un idioma"), nullptr);
}

TEST(SystemSmokeTest, ExcludeFromTaskbarDoesNothing) {
    platform::excludeFromTaskbar(0);
    platform::excludeFromTaskbar(12345);
}

}  // namespace
