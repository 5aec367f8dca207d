#pragma once

#include "hand_over_server.h"

#include <QLockFile>
#include <QObject>

#include <optional>

// One running copy per user's data. A later start hands over to the running copy and leaves. A
// lock left behind by a copy that is gone, or damaged, does not block the next start: only a copy
// that answers on the hand-over channel, or that can be seen holding the lock, counts as running.
// A lock that cannot be made at all lets each start run on its own.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` is derived from the application id; tests pass their own name and folder.
    explicit SingleInstance(const QString& name, const QString& folder = defaultFolder());

    enum class Claim {
        // This copy runs.
        Run,
        // The running copy was told to show itself: this process ends.
        HandedOver,
        // A live copy holds the lock but does not answer: the person is told, this process ends.
        RunningCopyDoesNotAnswer,
    };
    Claim claim();

    enum class Quit { NoneRunning, Ended, StillRunning };
    // Asks a running copy to end, as "Salir" does, and waits up to `timeoutMs` for its process to
    // have ended.
    Quit quitRunningCopy(int timeoutMs);

    // Where later starts reach this copy.
    QString serverName() const;
    QString lockFileName() const { return m_lock.fileName(); }

    // The folder of the lock: the user's local (on Windows non-roaming) data folder, beside the
    // settings it protects. Two copies on the same data (a second login session, another
    // runtime folder, a sandbox) would each write the settings file from their own memory.
    static QString defaultFolder();

    static constexpr int kHandOverTimeoutMs = 3000;

signals:
    // A later start asked the running copy to show its window.
    void showRequested();
    // Asked to end (`chispin --quit`, the installer).
    void quitRequested();

private:
    std::optional<qint64> tell(const QByteArray& message, int answerMs) const;
    bool recentlyWritten() const;
    bool takeOverAbandonedLock();
    void listen();

    QString m_placeName;
    QLockFile m_lock;
    HandOverServer m_server;
};
