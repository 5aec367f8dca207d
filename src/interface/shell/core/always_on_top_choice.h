#pragma once

#include <QObject>

class HostClient;
class SettingsStore;

// The user's choice to keep the window above all others: starts as stored, follows what the host
// reports of the window, and stores a change of it (only a change: every settings write rewrites
// the whole file).
class AlwaysOnTopChoice final : public QObject {
    Q_OBJECT
public:
    AlwaysOnTopChoice(HostClient& host, SettingsStore& settings, QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }

signals:
    void changed(bool enabled);

private:
    void onHostReport(bool enabled);

    SettingsStore& m_settings;
    bool m_enabled;
};
