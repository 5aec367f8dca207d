#include "keep_awake.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(KeepAwakeWorker, AppliesEveryValueInOrderOnItsOwnLongLivedThread) {
    auto channel = std::make_shared<BoolChannel>();
    std::mutex mutex;
    std::vector<bool> applied;
    std::vector<std::thread::id> threads;
    std::thread::id factoryThread;
    {
        KeepAwakeWorker worker(channel, [&] {
            factoryThread = std::this_thread::get_id();
            return [&](bool enabled) {
                std::lock_guard lock(mutex);
                applied.push_back(enabled);
                threads.push_back(std::this_thread::get_id());
            };
        });
        KeepAwakeState state(channel);
        state.send(true);
        state.send(false);
        state.send(true);
    }  // the worker drains the channel and ends

    EXPECT_EQ(applied, (std::vector<bool>{true, false, true}));
    for (const auto& id : threads) {
        EXPECT_EQ(id, factoryThread);
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_FALSE(channel->send(true)) << "a closed channel refuses, and the sender ignores it";
}

}  // namespace
