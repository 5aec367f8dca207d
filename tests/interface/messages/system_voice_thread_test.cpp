// The system voice on its thread over a stand-in for the platform's speech service, which says
// its words on its own after taking them, as SAPI and speech-dispatcher do.

#include "companion/system_voice_thread.h"
#include "direct_speech.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ServiceState {
    std::atomic<bool> speaking = false;
    std::atomic<int> questions = 0;  // how often it was asked whether it still speaks
    std::atomic<int> open = 0;       // connections alive
    std::atomic<bool> cutOff = false;
};

class StandInSpeech final : public platform::DirectSpeech {
public:
    explicit StandInSpeech(ServiceState& state) : m_state(state) { ++m_state.open; }
    ~StandInSpeech() override {
        if (m_state.speaking)
            m_state.cutOff = true;
        --m_state.open;
    }
    bool say(std::string_view, double, double) override {
        m_state.speaking = true;
        return true;
    }
    void stop() override { m_state.speaking = false; }
    bool speaking() override {
        ++m_state.questions;
        return m_state.speaking;
    }

private:
    ServiceState& m_state;
};

// A sentence longer than the release delay is said to its end; the connection goes once it is
// quiet.
TEST(SystemVoiceThread, LetsTheConnectionGoOnlyAfterTheWordsEnded) {
    ServiceState state;
    SystemVoiceThread voice([&state] { return std::make_unique<StandInSpeech>(state); }, 1);

    voice.say(u"Una frase que dura más que la espera antes de soltar la voz."_s, 1);
    ASSERT_TRUE(waitUntil([&] { return state.questions >= 3; }));
    EXPECT_EQ(state.open, 1);
    EXPECT_FALSE(state.cutOff);

    state.speaking = false;  // the end of the stream
    EXPECT_TRUE(waitUntil([&] { return state.open == 0; }));
    EXPECT_FALSE(state.cutOff);
}

}  // namespace
