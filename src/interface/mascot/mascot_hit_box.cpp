#include "mascot_hit_box.h"

#include "hit_regions/hit_regions_reporter.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

MascotHitBox::MascotHitBox(QWidget* parent) : QWidget(parent) {
    markInteractive(*this);
    setCursor(Qt::OpenHandCursor);
}

// A translucent window lets clicks on its fully transparent pixels through on Windows; the gaps
// in the art would then miss the mascot. One unit of alpha keeps the whole box solid to the
// mouse and cannot be seen.
void MascotHitBox::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 1));
}

void MascotHitBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    emit pressed();
}

void MascotHitBox::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted, so no widget behind the mascot opens a menu of its own.
    event->accept();
    emit contextMenuRequested();
}
