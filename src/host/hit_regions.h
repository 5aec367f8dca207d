#pragma once

#include "rect.h"

#include <mutex>

// The interactive rectangles last reported by the interface, and the ratio that converts the
// window's physical pixels into their units.
class HitRegions {
public:
    struct Snapshot {
        RectList rects;
        double ratio = 0;
    };

    void replace(RectList rects, double ratio)
    {
        std::lock_guard lock(m_mutex);
        m_snapshot = Snapshot{std::move(rects), ratio};
    }

    Snapshot snapshot() const
    {
        std::lock_guard lock(m_mutex);
        return m_snapshot;
    }

private:
    mutable std::mutex m_mutex;
    Snapshot m_snapshot;
};
