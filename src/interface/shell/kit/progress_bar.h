#pragma once

#include "companion/stage_for_xp.h"

#include <QWidget>

// The progress bar of the active avatar: the stage's name in bold and "‹xp› / ‹next› XP" over a
// track filled by the share of the way to the next stage; at the last stage the numbers read
// "‹xp› XP" and the track is full. Painted; it takes the width it is given.
class ProgressBar final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void setProgress(const QString& stageName, qint64 xp, const StageInfo& stage);
    QString stageName() const { return m_name; }
    QString numbers() const { return m_numbers; }
    // The XP and the stage's span of it, the last stage's ending at the XP.
    qint64 value() const { return m_xp; }
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    // Filled share of the track, 0 to 1.
    qreal fraction() const { return m_fraction; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_numbers;
    qreal m_fraction = 0;
    qint64 m_xp = 0;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
};
