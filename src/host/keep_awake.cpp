/*
 * Carries keep-awake changes from the command through a queue to one thread, which applies them in
 * the order sent.
 */
#include "keep_awake.h"

#include "command_bridge.h"
#include "host_commands.h"

bool BoolChannel::send(bool value) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_values.push_back(value);
    }
    m_ready.notify_one();
    return true;
}

std::optional<bool> BoolChannel::receive() {
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wake-ups and values sent before the wait began.
    m_ready.wait(lock, [this] { return m_closed || !m_values.empty(); });
    // Empty here means closed. Values queued earlier still come out first: after sending true,
    // false and closing, the calls return true, false, then nothing.
    if (m_values.empty())
        return std::nullopt;
    const bool value = m_values.front();
    m_values.pop_front();
    return value;
}

void BoolChannel::close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_all();
}

KeepAwakeWorker::KeepAwakeWorker(std::shared_ptr<BoolChannel> channel, ApplyFactory makeApply)
    : m_channel(std::move(channel)) {
    m_thread = std::thread([channel = m_channel, makeApply = std::move(makeApply)] {
        const auto apply = makeApply();
        while (const auto value = channel->receive())
            apply(*value);
    });
}

KeepAwakeWorker::~KeepAwakeWorker() {
    // Closing must come before the join: the thread otherwise stays blocked in receive() and the
    // join never returns.
    m_channel->close();
    m_thread.join();
}

void registerKeepAwakeCommand(CommandBridge& bridge, KeepAwakeState& state) {
    bridge.addCommand(host_commands::set_keep_awake, [&state](bool enabled) -> Result<Nothing> {
        state.send(enabled);
        return {};
    });
}
