#pragma once

#include <mutex>

// Where the main window's content area is on screen, in physical pixels, and its scale factor.
struct GeometrySnapshot {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double scale = 0;  // 0: not read yet
};

class WindowGeometry {
public:
    void store(const GeometrySnapshot& geometry)
    {
        std::lock_guard lock(m_mutex);
        m_geometry = geometry;
    }

    GeometrySnapshot snapshot() const
    {
        std::lock_guard lock(m_mutex);
        return m_geometry;
    }

private:
    mutable std::mutex m_mutex;
    GeometrySnapshot m_geometry;
};
