#pragma once

#include <QObject>
#include <QString>

class QWidget;

// When screen readers learn a countdown that the screen shows every second. A reader told of
// each second hears nothing else, so the countdown reaches readers (`told`, where the caller
// sets the accessible names) only as it enters a new minute, and at the exact time whenever the
// person comes to `control` (it takes keyboard focus or shows).
class ReaderCountdown final : public QObject {
    Q_OBJECT
public:
    explicit ReaderCountdown(QWidget& control);

    // Minutes, a colon and two-digit seconds; empty while nothing counts down.
    void setCountdown(const QString& countdown);

signals:
    void told(const QString& countdown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellExactly();

    QWidget& m_control;
    QString m_countdown;
    // Readers start out knowing that nothing counts down.
    QString m_told;
};
