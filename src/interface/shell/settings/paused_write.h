#pragma once

#include <QTimer>

#include <functional>

// Stores what a person types once they pause, rather than on every keystroke: each settings write
// rewrites the whole settings file. `flush` writes a pending change at once (when its panel
// closes); so does the destructor, when the program ends with a change still pending.
class PausedWrite {
public:
    static constexpr int kPauseMs = 600;

    explicit PausedWrite(std::function<void()> write);
    ~PausedWrite();
    Q_DISABLE_COPY_MOVE(PausedWrite)

    // Something changed: writes once no further change came for the pause.
    void schedule();
    void flush();
    bool isPending() const { return m_timer.isActive(); }

private:
    std::function<void()> m_write;
    QTimer m_timer;
};
