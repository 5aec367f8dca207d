/*
 * Holds the stored choice, falling back to true, and takes over each differing host report: it
 * updates the value, stores it and signals it.
 */
#include "always_on_top_choice.h"

#include "host_client.h"
#include "settings/settings_store.h"

AlwaysOnTopChoice::AlwaysOnTopChoice(HostClient& host, SettingsStore& settings, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_enabled(settings.readSetting(SettingKeys::alwaysOnTop).toBool(true)) {
    connect(&host, &HostClient::alwaysOnTopChanged, this, &AlwaysOnTopChoice::onHostReport);
}

void AlwaysOnTopChoice::onHostReport(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Set before the signal, so slots that read enabled() get the new value.
    m_enabled = enabled;
    m_settings.writeSetting(SettingKeys::alwaysOnTop, enabled);
    emit changed(enabled);
}
