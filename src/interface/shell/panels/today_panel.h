#pragma once

#include "companion/stage_for_xp.h"
#include "companion/today_stats.h"

#include <QWidget>

#include <array>

class ActionButton;
class ProgressBar;
class QLabel;
class TabularLabel;

// The content of the "Hoy" panel: the progress bar, how far the next stage is, today's water,
// focus minutes and XP, and the button that logs a glass. It only says the button was pressed.
class TodayPanel final : public QWidget {
    Q_OBJECT
public:
    enum class Row { Water, Focus, Xp };
    static constexpr int kRowCount = 3;

    explicit TodayPanel(QWidget* parent = nullptr);

    void setProgress(const QString& stageName, qint64 xp, const StageInfo& stage);
    void setToday(const TodayStats& today);

    // The muted line under the bar.
    QString stageLine() const;
    // The value shown at the right of a row.
    QString value(Row row) const;

signals:
    void drinkWaterPressed();

private:
    void setValue(Row row, const QString& text);

    ProgressBar* m_progress;
    QLabel* m_stageLine;
    std::array<TabularLabel*, kRowCount> m_values{};
    ActionButton* m_drink;
};
