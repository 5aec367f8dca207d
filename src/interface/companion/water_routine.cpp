/*
 * Runs the water reminder as a cycle of one alarm. When it fires, a locked session or an idle user
 * puts it off briefly; otherwise a bubble asks, and no alarm is pending until an answer arms the
 * next one. Both answers lead back to arm(), which keeps m_armed in step with the shell's alarm.
 */
#include "water_routine.h"

#include "data_trouble_texts.h"
#include "messages.h"
#include "progress.h"
#include "routine_shell.h"
#include "routine_timings.h"
#include "routines_logging.h"
#include "speech_text.h"

#include <QPointer>

using namespace Qt::StringLiterals;

WaterRoutine::WaterRoutine(RoutineShell& shell, Progress& progress, const SettingsStore& settings,
                           QObject* parent)
    : QObject(parent), m_shell(shell), m_progress(progress), m_settings(settings) {}

void WaterRoutine::start() {
    arm(kWaterCadenceMs);
}

void WaterRoutine::waterAlarm() {
    m_armed = false;
    // Nobody is at a locked screen, whatever the last input.
    if (m_shell.sessionLocked())
        return arm(kIdleRetryMs);
    // The answer comes later, with no alarm pending meanwhile. Exactly 300 idle seconds still
    // shows the reminder; 301 checks again in 30 s.
    m_shell.askIdleSeconds(this, [this](std::optional<qint64> seconds) {
        // An unknown idle time counts as an active user.
        if (seconds && *seconds > kIdleThresholdSeconds)
            arm(kIdleRetryMs);
        else
            showWaterReminder();
    });
}

void WaterRoutine::followClock(qint64 movedMs) {
    // Without m_armed, a clock jump while the bubble is on show would start a second reminder
    // beside it. A jump of 300'000 ms restarts the hour, 299'999 ms does not.
    if (m_armed && movedMs >= kIdleThresholdSeconds * 1000)
        arm(kWaterCadenceMs);
}

void WaterRoutine::arm(qint64 delayMs) {
    m_armed = true;
    m_shell.setAlarm(kWaterAlarm.toString(), static_cast<quint64>(delayMs));
}

void WaterRoutine::showWaterReminder() {
    const PickedMessage message = pickMessage(m_settings, MessageKey::water);
    // The bubble may outlive this object in the shell's queue.
    const QPointer<WaterRoutine> self(this);
    m_shell.say(message.text, message.voice,
                {{u"Ya bebí"_s,
                  [self] {
                      if (self)
                          self->drinkWater();
                  }},
                 {u"En 10 min"_s, [self] {
                      if (self)
                          self->snooze();
                  }}});
}

void WaterRoutine::drinkWater() {
    m_shell.closeBubble();
    m_progress.recordGlass(this, [this](const DbResult<qint64>& result) {
        // Armed before the result is looked at, so that the early return on an error cannot end
        // the cycle.
        arm(kWaterCadenceMs);
        if (result.isError()) {
            qCWarning(lcRoutines).noquote() << "the glass could not be logged:" << result.error();
            // Kept to be written once the database can be written again.
            if (result.isTrouble()) {
                const QString text = kGlassHeldText.toString();
                m_shell.say(text, TextVoice{speechText(text)}, {});
            }
            return;
        }
        const qint64 xp = result.value();
        // A glass that earned 0 XP is still confirmed, with the capped message, which takes no xp
        // value.
        const PickedMessage message = xp > 0 ? pickMessage(m_settings, MessageKey::waterDone,
                                                           {{u"xp"_s, QString::number(xp)}})
                                             : pickMessage(m_settings, MessageKey::waterCapped);
        m_shell.say(message.text, message.voice, {});
    });
}

void WaterRoutine::snooze() {
    m_shell.closeBubble();
    arm(kWaterSnoozeMs);
}
