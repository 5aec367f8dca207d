#pragma once

#include "result.h"
#include "window_geometry.h"

#include <QString>

#include <optional>

// What the host's services do to the main window. The real one is the main window itself; tests
// use a fake.
class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual bool isVisible() const = 0;
    // Show only: no focus request, no move. False when the window system refused.
    virtual bool showWindow() = 0;
    virtual bool hideWindow() = 0;
    // A failure carries the window system's description.
    virtual Result<Nothing> setAlwaysOnTop(bool enabled) = 0;
    virtual bool isAlwaysOnTop() const = 0;
    // Content area in physical pixels and the scale factor; nothing when it cannot be read.
    virtual std::optional<GeometrySnapshot> contentGeometry() const = 0;
};
