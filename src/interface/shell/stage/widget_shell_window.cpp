/*
 * Shows and hides the window by forwarding to the widget.
 */
#include "widget_shell_window.h"

#include <QWidget>

void WidgetShellWindow::show() {
    m_window.show();
}

void WidgetShellWindow::hide() {
    m_window.hide();
}
