#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class CommandBridge;

// A closable queue of booleans from any thread to the keep-awake worker.
class BoolChannel {
public:
    // False once the channel is closed.
    bool send(bool value);
    // Waits for the next value; nothing once the channel is closed and drained.
    std::optional<bool> receive();
    void close();

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<bool> m_values;
    bool m_closed = false;
};

// The sending end of the keep-awake channel; its lock serialises senders only.
class KeepAwakeState {
public:
    explicit KeepAwakeState(std::shared_ptr<BoolChannel> channel) : m_channel(std::move(channel)) {}

    // A failed send (the worker is gone) is ignored.
    void send(bool enabled) {
        std::lock_guard lock(m_mutex);
        m_channel->send(enabled);
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<BoolChannel> m_channel;
};

// One long-lived thread that owns the system's keep-awake request: on Windows the request
// belongs to the thread that made it, so every change must come from the same thread.
class KeepAwakeWorker {
public:
    // `makeApply` runs on the worker thread and returns what applies each value there.
    using ApplyFactory = std::function<std::function<void(bool)>()>;

    KeepAwakeWorker(std::shared_ptr<BoolChannel> channel, ApplyFactory makeApply);
    // Closes the channel and waits for the thread.
    ~KeepAwakeWorker();
    KeepAwakeWorker(const KeepAwakeWorker&) = delete;
    KeepAwakeWorker& operator=(const KeepAwakeWorker&) = delete;

private:
    std::shared_ptr<BoolChannel> m_channel;
    std::thread m_thread;
};

// set_keep_awake.
void registerKeepAwakeCommand(CommandBridge& bridge, KeepAwakeState& state);
