/*
 * Keeps the anchor in memory for placement tests, with the list of saves showing how often it was
 * written.
 */
#pragma once

#include "placement/anchor_store.h"

#include <QList>

class MemoryAnchorStore final : public AnchorStore {
public:
    std::optional<QPoint> stored;
    QList<QPoint> saves;

    std::optional<QPoint> load() override { return stored; }
    void save(QPoint bottomCentre) override {
        stored = bottomCentre;
        saves.append(bottomCentre);
    }
};
