#include "reader_countdown.h"

#include <QEvent>
#include <QWidget>

namespace {

// The minute a countdown is in, counted as it runs down: 24:59 to 24:01 are still in the 25th, so
// readers learn each whole minute exactly ("24:00").
int minuteOf(const QString& countdown) {
    const int minutes = countdown.section(QLatin1Char(':'), 0, 0).toInt();
    const int seconds = countdown.section(QLatin1Char(':'), 1, 1).toInt();
    return minutes + (seconds > 0 ? 1 : 0);
}

}  // namespace

ReaderCountdown::ReaderCountdown(QWidget& control) : QObject(&control), m_control(control) {
    control.installEventFilter(this);
}

void ReaderCountdown::setCountdown(const QString& countdown) {
    m_countdown = countdown;
    if (countdown.isEmpty() != m_told.isEmpty() || minuteOf(countdown) != minuteOf(m_told))
        tellExactly();
}

bool ReaderCountdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_control && (event->type() == QEvent::FocusIn || event->type() == QEvent::Show))
        tellExactly();
    return QObject::eventFilter(watched, event);
}

void ReaderCountdown::tellExactly() {
    if (m_told == m_countdown)
        return;
    m_told = m_countdown;
    emit told(m_countdown);
}
