#pragma once

#include "shell/core/shell_window.h"

class QWidget;

// The shell's window: the top-level widget that holds the stage.
class WidgetShellWindow final : public ShellWindow {
public:
    explicit WidgetShellWindow(QWidget& window) : m_window(window) {}

    void show() override;
    void hide() override;

private:
    QWidget& m_window;
};
