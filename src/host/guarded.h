#pragma once

#include <mutex>

// A value shared between threads behind its own lock, held only for a copy or a replacement.
template <typename T>
class Guarded {
public:
    void store(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

    T snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
