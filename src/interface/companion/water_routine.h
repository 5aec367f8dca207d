#pragma once

#include <QObject>

class Progress;
class RoutineShell;
class SettingsStore;

// The hourly water reminder. It waits while the user is away from the PC, stays on show until
// answered, and logs the glass through the progress.
class WaterRoutine final : public QObject {
    Q_OBJECT
public:
    WaterRoutine(RoutineShell& shell, Progress& progress, const SettingsStore& settings,
                 QObject* parent = nullptr);

    // Handler of the alarm `water`: the reminder, unless the user has been idle for more than
    // five minutes; then the alarm comes again in 30 s.
    void waterAlarm();
    // The reminder bubble with "Ya bebí" and "En 10 min".
    void showWaterReminder();
    // Logs a glass, arms the next reminder in an hour and confirms with the XP earned. When the
    // glass cannot be logged the reminder is still armed, so the hourly cycle goes on, and nothing
    // is said.
    void drinkWater();

private:
    void snooze();

    RoutineShell& m_shell;
    Progress& m_progress;
    const SettingsStore& m_settings;
};
