#pragma once

#include <QPoint>

#include <optional>

// Keeps the window's anchor across runs. What is stored is the window's bottom-centre at its
// anchor, in physical pixels, so a later run with another window size keeps the mascot on the
// same spot.
class AnchorStore {
public:
    virtual ~AnchorStore() = default;
    // None when nothing (usable) is stored.
    virtual std::optional<QPoint> load() = 0;
    virtual void save(QPoint bottomCentre) = 0;
};
