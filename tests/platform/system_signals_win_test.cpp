// SystemSignals on Windows (under Wine in the cross build). Wine itself never sleeps, never sets
// the clock for its programs and has no lock screen, so the test sends what Windows would: the
// clock and power messages as the broadcasts Windows sends to every top-level window, the session
// change as the message the session service sends to a registered window.

#include "system_signals.h"

#include <gtest/gtest.h>

#include <windows.h>
// after windows.h
#include <wtsapi32.h>

#include <string>
#include <vector>

namespace {

class SystemSignalsWinTest : public ::testing::Test {
protected:
    SystemSignalsWinTest() {
        platform::SystemSignals::Handlers handlers;
        handlers.suspending = [this] { m_heard.push_back("suspending"); };
        handlers.resumed = [this] { m_heard.push_back("resumed"); };
        handlers.clockChanged = [this] { m_heard.push_back("clock"); };
        handlers.lockChanged = [this](bool locked) {
            m_heard.push_back(locked ? "locked" : "unlocked");
        };
        m_signals = std::make_unique<platform::SystemSignals>(std::move(handlers));
    }

    static void broadcast(UINT message, WPARAM wParam) {
        DWORD_PTR result = 0;
        ASSERT_NE(SendMessageTimeoutW(HWND_BROADCAST, message, wParam, 0, SMTO_ABORTIFHUNG, 5000,
                                      &result),
                  0)
            << GetLastError();
    }

    std::vector<std::string> m_heard;
    std::unique_ptr<platform::SystemSignals> m_signals;
};

TEST_F(SystemSignalsWinTest, TheClockAndPowerBroadcastsReachTheHandlers) {
    broadcast(WM_TIMECHANGE, 0);
    broadcast(WM_POWERBROADCAST, PBT_APMSUSPEND);
    broadcast(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
    broadcast(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
    // Other power news is no wake.
    broadcast(WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"clock", "suspending", "resumed", "resumed"}));
}

TEST_F(SystemSignalsWinTest, TheSessionsLockAndUnlockReachTheHandlers) {
    const HWND window = FindWindowW(L"ChispinSystemSignals", nullptr);
    ASSERT_NE(window, nullptr);
    SendMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
    SendMessageW(window, WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1);
    SendMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1);
    EXPECT_EQ(m_heard, (std::vector<std::string>{"locked", "unlocked"}));
}

}  // namespace
