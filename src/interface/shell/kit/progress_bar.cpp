/*
 * Shows progress through a stage as a line of text over a painted track. setProgress() turns the
 * XP and the stage's limits into the stored texts and filled fraction, tells accessibility and
 * asks for a new layout and repaint. The size hints and paintEvent() work from those stored
 * values, and share fonts and spacing so that the measured size fits what is drawn.
 */
#include "progress_bar.h"

#include "look.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QMargins kOutside{4, 2, 4, 6};
constexpr int kTrackAbove = 3;
constexpr int kTrackHeight = 6;
constexpr int kNameGap = 8;

QFont labelFont(int weight) {
    return look::font(look::kSmallPx, weight);
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ProgressBar::setProgress(const QString& stageName, qint64 xp, const StageInfo& stage) {
    m_name = stageName;
    m_xp = xp;
    m_minimum = stage.minXp;
    m_maximum = stage.nextXp.value_or(xp);
    if (stage.nextXp) {
        m_numbers = QStringLiteral("%1 / %2 XP").arg(xp).arg(*stage.nextXp);
        const qreal span = static_cast<qreal>(*stage.nextXp - stage.minXp);
        // The share counts from the stage's start, not from zero: with a stage from 100 to 300,
        // 150 XP gives 50 / 200 = 0.25. XP outside the stage is clamped to an empty or full track.
        // nextXp must differ from minXp, as the span is the divisor.
        m_fraction = std::clamp(static_cast<qreal>(xp - stage.minXp) / span, 0.0, 1.0);
    } else {
        m_numbers = QStringLiteral("%1 XP").arg(xp);
        m_fraction = 1.0;
    }
    setAccessibleName(m_name);
    setAccessibleDescription(m_numbers);
    // Sent after the fields are set, so a reader that queries the bar in response gets the new
    // values.
    QAccessibleValueChangeEvent changed(this, xp);
    QAccessible::updateAccessibility(&changed);
    updateGeometry();
    update();
}

QSize ProgressBar::sizeHint() const {
    const QFontMetrics name(labelFont(QFont::Bold));
    const QFontMetrics numbers(labelFont(QFont::Normal));
    const int width =
        name.horizontalAdvance(m_name) + kNameGap + look::tabularWidth(numbers, m_numbers);
    const int height = std::max(name.height(), numbers.height()) + kTrackAbove + kTrackHeight;
    return QSize(width, height).grownBy(kOutside);
}

QSize ProgressBar::minimumSizeHint() const {
    // A long name gives way to the numbers rather than widen the menu.
    return {0, sizeHint().height()};
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect().marginsRemoved(kOutside);
    const QFont nameFont = labelFont(QFont::Bold);
    const int rowHeight =
        std::max(QFontMetrics(nameFont).height(), QFontMetrics(labelFont(QFont::Normal)).height());
    const QRect row(area.left(), area.top(), area.width(), rowHeight);

    painter.setPen(look::kText);
    painter.setFont(nameFont);
    const QFont numbersFont = labelFont(QFont::Normal);
    const int numbersWidth = look::tabularWidth(QFontMetrics(numbersFont), m_numbers);
    // The numbers keep their full width and the name is elided to what remains; max() stops that
    // width going negative in a very narrow bar.
    const QString name = QFontMetrics(nameFont).elidedText(
        m_name, Qt::ElideRight, std::max(0, row.width() - numbersWidth - kNameGap));
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter.setPen(look::kMuted);
    painter.setFont(numbersFont);
    look::drawTabularRight(painter, row, m_numbers);

    // QRect::bottom() is the last row inside the rectangle, so + 1 steps just past the text.
    const QRect track(area.left(), row.bottom() + 1 + kTrackAbove, area.width(), kTrackHeight);
    painter.fillRect(track, look::kAccent);
    // Filling one pixel further in leaves the accent colour as a thin frame around the track.
    const QRect inside = track.marginsRemoved(QMargins(1, 1, 1, 1));
    painter.fillRect(inside, look::kBorder);
    const int filled = qRound(inside.width() * m_fraction);
    if (filled > 0) {
        const QRect bar(inside.topLeft(), QSize(filled, inside.height()));
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setColorAt(0, look::kAccent);
        gradient.setColorAt(1, look::kHighlight);
        painter.fillRect(bar, gradient);
    }
}
