/*
 * Turns a vertical drag into a fixed height for the target: a press records the starting point and
 * height, and a move sets the height from those two, so rounding does not add up over a drag.
 */
#include "height_grip.h"

#include "look.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kGripHeight = 6;
constexpr int kMarkWidth = 16;

}  // namespace

HeightGrip::HeightGrip(QWidget& target, QWidget* parent)
    : QWidget(parent), m_target(&target), m_minimum(target.height()) {
    setCursor(Qt::SizeVerCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize HeightGrip::sizeHint() const {
    return {kMarkWidth, kGripHeight};
}

void HeightGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_target)
        return QWidget::mousePressEvent(event);
    // Global coordinates, because the grip itself can move when the target's height changes.
    m_pressY = qRound(event->globalPosition().y());
    m_pressHeight = m_target->height();
}

void HeightGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !m_target)
        return QWidget::mouseMoveEvent(event);
    const int moved = qRound(event->globalPosition().y()) - m_pressY;
    // With a minimum of 80, a press at height 100 and a drag of 50 upwards give max(80, 50) = 80.
    m_target->setFixedHeight(std::max(m_minimum, m_pressHeight + moved));
}

void HeightGrip::paintEvent(QPaintEvent*) {
    // A short accent line in the middle, as a handle to take hold of.
    QPainter painter(this);
    const int y = height() / 2;
    painter.fillRect((width() - kMarkWidth) / 2, y - 1, kMarkWidth, 2, look::kAccent);
}
