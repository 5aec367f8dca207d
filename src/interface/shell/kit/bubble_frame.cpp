/*
 * Sizes and paints the bubble's box inside a larger widget. The size setters take box sizes and
 * add the room outside it, `setPadding` insets the content by that room, the border and the
 * padding, and `box` takes the room off again for painting, so they must all use the same
 * `look::bubbleOutside` margins.
 */
#include "bubble_frame.h"

#include "accessible_roles.h"
#include "hit_regions/hit_regions_reporter.h"
#include "look.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

int outsideWidth() {
    const QMargins outside = look::bubbleOutside();
    return outside.left() + outside.right();
}

int outsideHeight() {
    const QMargins outside = look::bubbleOutside();
    return outside.top() + outside.bottom();
}

}  // namespace

BubbleFrame::BubbleFrame(QWidget* parent) : QFrame(parent), m_body(new QVBoxLayout(this)) {
    installAccessibleRoles();
    look::apply(*this);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_TranslucentBackground);
    m_body->setSpacing(0);
    m_body->setSizeConstraint(QLayout::SetDefaultConstraint);
    setPadding(look::kBubblePadding);
    setMaxBoxWidth(look::kBubbleMaxWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    markInteractive(*this);
}

void BubbleFrame::setPadding(const QMargins& padding) {
    const int border = look::kBorderWidth;
    m_body->setContentsMargins(look::bubbleOutside() + QMargins(border, border, border, border) +
                               padding);
}

void BubbleFrame::setBoxWidth(int width) {
    setFixedWidth(width + outsideWidth());
}

void BubbleFrame::setMaxBoxWidth(int width) {
    // Lifts the minimum that an earlier `setBoxWidth` left, since a fixed width sets both limits.
    setMinimumWidth(0);
    setMaximumWidth(width + outsideWidth());
}

void BubbleFrame::setMaxBoxHeight(int height) {
    // A negative height counts as 0, leaving just the room outside the box.
    setMaximumHeight(std::max(0, height) + outsideHeight());
}

QRect BubbleFrame::box() const {
    return rect().marginsRemoved(look::bubbleOutside());
}

void BubbleFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look::paintBubble(painter, box());
}
