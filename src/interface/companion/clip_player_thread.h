#pragma once

#include "clip_player.h"

#include <QObject>

class QThread;
class QtClipPlayer;

// The cloud voice's clips played on a thread of their own. Stopping the media framework's player
// and taking its clip out can hold the caller for the better part of a second; the interface
// never waits for that, and each clip still follows the one before in the order asked. Answers
// come back on the thread that asked, and not at all once this object is gone.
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
};
