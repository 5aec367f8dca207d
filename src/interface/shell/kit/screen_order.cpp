#include "screen_order.h"

#include <QLayout>
#include <QWidget>

namespace {

// Appends the widgets of `layout`, each followed by the widgets inside it, in layout order, and
// moves each to the end of its parent's children, where the accessibility layer reads them.
void collect(const QLayout& layout, QList<QWidget*>& out) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (QWidget* widget = item->widget()) {
            widget->raise();
            out.append(widget);
            if (const QLayout* inner = widget->layout())
                collect(*inner, out);
        } else if (const QLayout* inner = item->layout()) {
            collect(*inner, out);
        }
    }
}

}  // namespace

void followScreenOrder(QWidget& root, QWidget* after) {
    const QLayout* layout = root.layout();
    if (layout == nullptr)
        return;
    QList<QWidget*> widgets;
    collect(*layout, widgets);
    QWidget* previous = after;
    for (QWidget* widget : std::as_const(widgets)) {
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
