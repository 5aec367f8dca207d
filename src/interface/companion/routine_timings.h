#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The alarms the routines arm with the host, and the waits between them.

inline constexpr QStringView kWaterAlarm = u"water";
inline constexpr QStringView kFocusAlarm = u"focus";
inline constexpr QStringView kAgendaAlarm = u"agenda";
inline constexpr QStringView kNotesAlarm = u"notes";
// The next local midnight: a new day begins.
inline constexpr QStringView kDayAlarm = u"day";
// Followed by the calendar event's id.
inline constexpr QStringView kEventAlarmPrefix = u"event:";

// The alarm of the notice of calendar event `eventId`.
inline QString eventAlarmId(QStringView eventId) {
    return kEventAlarmPrefix.toString().append(eventId);
}

// The wait of an alarm due at `dueMs`: none once that time has come.
inline constexpr quint64 alarmDelayUntil(qint64 dueMs, qint64 nowMs) {
    return dueMs > nowMs ? static_cast<quint64>(dueMs - nowMs) : 0;
}

inline constexpr qint64 kMinuteMs = 60'000;
// The first water reminder after start, and the next one after each glass.
inline constexpr qint64 kWaterCadenceMs = 60 * kMinuteMs;
// The answer "En 10 min" to the water reminder.
inline constexpr qint64 kWaterSnoozeMs = 10 * kMinuteMs;
// The water reminder waits while the user has been idle longer than this.
inline constexpr qint64 kIdleThresholdSeconds = 300;
// Next check of a waiting water reminder.
inline constexpr qint64 kIdleRetryMs = 30'000;
// The notice of a calendar event comes this long before it starts.
inline constexpr qint64 kEventLeadMs = 10 * kMinuteMs;
// Between an agenda read and the tasks notice.
inline constexpr qint64 kTasksNoticeDelayMs = 6'000;
// Step of the focus countdown while it is on show.
inline constexpr qint64 kCountdownTickMs = 1'000;
// The first check for due note reminders after start.
inline constexpr qint64 kNotesFirstCheckMs = 3'000;
// A note reminder this close ahead counts as due.
inline constexpr qint64 kNoteDueMarginMs = 1'000;
// The longest the `notes` alarm waits, so reminders passed during sleep come soon after.
inline constexpr qint64 kNotesAlarmCapMs = 5 * kMinuteMs;
// The answer "En 10 min" to a note reminder.
inline constexpr qint64 kNoteSnoozeMs = 10 * kMinuteMs;
// After a check of the reminders that failed, the next ones come sooner than the cap: the n-th
// failure in a row waits the n-th of these (the cap after the last).
inline constexpr qint64 kNotesRetryMs[] = {10'000, 30'000, kMinuteMs};
// A reminder taken off the screen unanswered (by another bubble) comes back after this.
inline constexpr qint64 kNoteReturnMs = 6'000;
