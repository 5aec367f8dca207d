/*
 * Paints one line of text through the tabular drawing of look and asks for just the room that text
 * takes. Both text setters store, lay out and repaint in one place, while a change of colour or
 * alignment only repaints, as neither enters the size hint.
 */
#include "tabular_label.h"

#include "look.h"

#include <QPainter>

TabularLabel::TabularLabel(QWidget* parent) : QWidget(parent), m_color(look::kText) {
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TabularLabel::setText(const QString& text) {
    setTextOnScreen(text);
    // Painted, so screen readers learn the text from here.
    setAccessibleName(text);
}

void TabularLabel::setTextOnScreen(const QString& text) {
    m_text = text;
    updateGeometry();
    update();
}

void TabularLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void TabularLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QSize TabularLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {look::tabularWidth(metrics, m_text), metrics.height()};
}

QSize TabularLabel::minimumSizeHint() const {
    return sizeHint();
}

void TabularLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_color);
    // Only the AlignHCenter bit is looked at, so every other alignment is drawn from the right.
    if (m_alignment & Qt::AlignHCenter)
        look::drawTabularCentred(painter, rect(), m_text);
    else
        look::drawTabularRight(painter, rect(), m_text);
}
