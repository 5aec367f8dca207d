#pragma once

#include <QObject>

#include <functional>
#include <memory>

class Clock;
class ShellState;
class Timer;

// Once the mascot has stood alone for a while (no menu, no panel, no bubble), the memory that the
// work before it needed goes back to the system: the start, a panel and a spoken line each run
// code that then stands unused for hours. Whatever is still in use comes back at its next touch.
class StandingStillTrim final : public QObject {
public:
    static constexpr quint64 kQuietMs = 30'000;

    // `trim` gives the memory back; by default freed heap blocks and the pages of the program's
    // files.
    StandingStillTrim(ShellState& state, Clock& clock, std::function<void()> trim = {});
    ~StandingStillTrim() override;

    // The start-up is work too: the first quiet wait begins now.
    void start();

private:
    void restartQuietWait();

    ShellState& m_state;
    std::unique_ptr<Timer> m_quiet;
    std::function<void()> m_trim;
};
