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

    // The first reminder, an hour after the start.
    void start();
    // Handler of the alarm `water`: the reminder, unless the user has been idle for more than
    // five minutes or the session is locked; then the alarm comes again in 30 s.
    void waterAlarm();
    // The wall clock moved `movedMs` beyond the steady one (a sleep, a clock set ahead): that long
    // away from the PC counts as time away, so a waiting reminder starts its hour again from now.
    // A shorter time keeps the wait that was left, and a reminder on show stays as it is.
    void followClock(qint64 movedMs);
    // The reminder bubble with "Ya bebí" and "En 10 min".
    void showWaterReminder();
    // Logs a glass, arms the next reminder in an hour and confirms with the XP earned. When the
    // glass cannot be logged the reminder is still armed, so the hourly cycle goes on, and nothing
    // is said.
    void drinkWater();

private:
    void snooze();
    void arm(qint64 delayMs);

    RoutineShell& m_shell;
    Progress& m_progress;
    const SettingsStore& m_settings;
    // Whether the alarm `water` waits; not while the reminder is asked or on show.
    bool m_armed = false;
};
