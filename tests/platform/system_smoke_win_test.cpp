// The Windows system queries answer, and answer right (under Wine in the cross build).

#include "direct_speech.h"
#include "execution_state.h"
#include "fullscreen_probe.h"
#include "idle_time.h"
#include "primary_button.h"
#include "web_browser.h"
#include "window_hints.h"

#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <thread>

namespace {

// Input as a user's hand gives it, through the system's input queue.
void sendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u) << GetLastError();
}

// Each query's failure value (0 s, not held, not full screen) is also an answer it gives: each is
// asked where it must answer something else, or its system call is seen to succeed.

TEST(SystemSmokeTest, IdleTimeCountsWholeSecondsSinceTheLastInput) {
    platform::IdleTime idle;
    sendMouse(MOUSEEVENTF_MOVE);
    Sleep(1100);
    const std::uint64_t seconds = idle.seconds();
    EXPECT_GE(seconds, 1u);
    EXPECT_LT(seconds, 60u) << "counted from the input just given";
}

TEST(SystemSmokeTest, PrimaryButtonFollowsTheButton) {
    platform::PrimaryButton button;
    EXPECT_FALSE(button.held());
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(button.held());
    sendMouse(MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(button.held());
}

TEST(SystemSmokeTest, FullscreenProbeAnswersWhatTheShellSays) {
    QUERY_USER_NOTIFICATION_STATE state{};
    ASSERT_EQ(SHQueryUserNotificationState(&state), S_OK);
    platform::FullscreenProbe probe;
    EXPECT_FALSE(probe.fullscreenAppInFront()) << "nothing is full screen in a test session";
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

// An address of a scheme no program takes: the shell itself says so, no helper process is asked.
TEST(SystemSmokeTest, AWebAddressNothingTakesIsRefusedWithTheShellsReason) {
    EXPECT_FALSE(platform::openWebAddress("chispin-nobody-handles-this://x").empty());
}

TEST(SystemSmokeTest, ExcludeFromTaskbarDoesNothing) {
    platform::excludeFromTaskbar(0);
    platform::excludeFromTaskbar(12345);
}

}  // namespace
