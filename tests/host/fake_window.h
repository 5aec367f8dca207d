/*
 * Stands in for a real window in tests: show, hide and always-on-top requests go into one log in
 * the order they arrive, and the public fields hold the resulting state and let a test script
 * failures.
 */
#pragma once

#include "window_control.h"

#include <QList>

// A window that records what the host's services do to it.
class FakeWindow final : public WindowControl {
public:
    bool isVisible() const override { return visible; }
    bool showWindow() override {
        calls.append(QStringLiteral("show"));
        visible = true;
        return true;
    }
    bool hideWindow() override {
        calls.append(QStringLiteral("hide"));
        // The call is logged before this check, so a failed hide still appears in `calls` while
        // `visible` keeps its old value.
        if (failHide)
            return false;
        visible = false;
        return true;
    }
    Result<Nothing> setAlwaysOnTop(bool enabled) override {
        calls.append(enabled ? QStringLiteral("top:on") : QStringLiteral("top:off"));
        if (!alwaysOnTopError.isEmpty())
            return Failure{alwaysOnTopError};
        onTop = enabled;
        return Nothing{};
    }
    bool isAlwaysOnTop() const override { return onTop; }
    std::optional<GeometrySnapshot> contentGeometry() const override { return geometrySnapshot; }

    bool visible = true;
    bool onTop = true;
    bool failHide = false;
    QString alwaysOnTopError;
    std::optional<GeometrySnapshot> geometrySnapshot;
    QStringList calls;
};
