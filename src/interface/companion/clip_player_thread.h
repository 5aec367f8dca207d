#pragma once

#include "clip_player.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;
class QtClipPlayer;

// The cloud voice's clips played on a thread of their own. Stopping the media framework's player
// and taking its clip out can hold the caller for the better part of a second; the interface
// never waits for that, and each clip still follows the one before in the order asked. A clip
// whose turn comes after a newer clip or a stop was already asked for is not started at all
// (answered as refused): stopped right after its start, while the player still fetches its first
// data through this thread, it would hold the thread for a second and every later clip with it.
// Answers come back on the thread that asked, and not at all once this object is gone.
class ClipPlayerThread final : public QObject, public ClipPlayer {
    Q_OBJECT
public:
    explicit ClipPlayerThread(QObject* parent = nullptr);
    ~ClipPlayerThread() override;

    void play(const QByteArray& mpeg, double volume, Started started) override;
    void stop() override;

private:
    // Owned; see the destructor.
    QThread* m_thread;
    // Lives on m_thread.
    QtClipPlayer* m_player;
    // Counts the plays and stops asked for, so that a play can tell whether it was overtaken.
    std::shared_ptr<std::atomic<quint64>> m_asked = std::make_shared<std::atomic<quint64>>(0);
};
