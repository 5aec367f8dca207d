#pragma once

// The main window as the shell sees it: it brings the mascot back for every message and hides it
// on request. The real one shows and hides the main window; failures are its own to log.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
};
