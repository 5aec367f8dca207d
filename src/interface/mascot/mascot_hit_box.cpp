#include "mascot_hit_box.h"

#include "hit_regions/hit_regions_reporter.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

MascotHitBox::MascotHitBox(QWidget* parent) : QWidget(parent) {
    markInteractive(*this);
    setCursor(Qt::OpenHandCursor);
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
