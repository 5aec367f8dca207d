#pragma once

#include <QByteArray>
#include <QProcess>

class QElapsedTimer;

// What the test desktop's sound server plays, as it plays it (its silent output's monitor), as
// 16-bit mono samples at 16 kHz.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();

    bool running() const { return m_parec.state() == QProcess::Running; }

    // Runs the event loop until the first loud sample: milliseconds from `since` to it; -1 when
    // none came within `limitMs`.
    double untilSound(const QElapsedTimer& since, int limitMs);
    // Runs the event loop for `ms` and forgets what was recorded meanwhile.
    void waitForSilence(int ms);
    // Runs the event loop for `ms` and counts the sounds that began meanwhile: loud samples after
    // at least 20 ms of silence.
    int countOnsets(int ms);

private:
    QProcess m_parec;
};
