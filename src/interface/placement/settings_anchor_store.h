#pragma once

#include "anchor_store.h"

class SettingsStore;

// The window anchor kept in the settings store as {x, y}, whole physical pixels.
class SettingsAnchorStore final : public AnchorStore {
public:
    explicit SettingsAnchorStore(SettingsStore& settings) : m_settings(settings) {}

    std::optional<QPoint> load() override;
    void save(QPoint bottomCentre) override;

private:
    SettingsStore& m_settings;
};
