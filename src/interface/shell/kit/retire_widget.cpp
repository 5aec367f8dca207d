/*
 * Hides a widget now and queues its deletion; null is ignored.
 */
#include "retire_widget.h"

#include <QWidget>

void retireWidget(QWidget* widget) {
    if (widget == nullptr)
        return;
    widget->hide();
    widget->deleteLater();
}
