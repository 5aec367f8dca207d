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

// A voice token as Windows' "Add voices" registers one, in the OneCore list only.
class OneCoreVoice {
public:
    explicit OneCoreVoice(const wchar_t* language) {
        HKEY attributes = nullptr;
        m_created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAttributes, 0, nullptr, 0, KEY_WRITE,
                                    nullptr, &attributes, nullptr) == ERROR_SUCCESS;
        if (!m_created)
            return;
        RegSetValueExW(attributes, L"Language", 0, REG_SZ, reinterpret_cast<const BYTE*>(language),
                       static_cast<DWORD>((wcslen(language) + 1) * sizeof(wchar_t)));
        RegCloseKey(attributes);
    }
    ~OneCoreVoice() {
        if (m_created)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, kToken);
    }
    bool created() const { return m_created; }

private:
    static constexpr const wchar_t* kToken =
        L"SOFTWARE\\Microsoft\\Speech_OneCore\\Voices\\Tokens\\ChispinTestVoice";
    static constexpr const wchar_t* kAttributes =
        L"SOFTWARE\\Microsoft\\Speech_OneCore\\Voices\\Tokens\\ChispinTestVoice\\Attributes";
    bool m_created = false;
};

// SAPI's own list is empty under Wine; a Spanish voice in the OneCore list counts, another
// language's does not.
TEST(SystemSmokeTest, ASpanishVoiceIsLookedForInTheOneCoreListToo) {
    EXPECT_FALSE(platform::hasVoiceFor("es"));
    {
        const OneCoreVoice french(L"40c");
        ASSERT_TRUE(french.created());
        EXPECT_FALSE(platform::hasVoiceFor("es"));
    }
    const OneCoreVoice spanish(L"409;C0A");  // English (US) and Spanish (Spain)
    ASSERT_TRUE(spanish.created());
    EXPECT_TRUE(platform::hasVoiceFor("es"));
    EXPECT_TRUE(platform::hasVoiceFor("es-MX"));
    EXPECT_FALSE(platform::hasVoiceFor("no es un idioma"));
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
