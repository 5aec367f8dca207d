#pragma once

#include "clip_player.h"

#include <QObject>
#include <QTimer>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

// Plays the cloud voice's clips from memory through the system's default audio output. A clip has
// started once the player is playing it; an error or a medium it cannot decode before that is a
// refusal. The clip's bytes are let go as soon as it has ended, failed or been stopped, and the
// player itself (the media framework and a connection to the sound server, megabytes of memory
// and threads of their own) exists only from the first clip until 15 quiet seconds after the last.
class QtClipPlayer final : public QObject, public ClipPlayer {
    Q_OBJECT
public:
    explicit QtClipPlayer(QObject* parent = nullptr);
    ~QtClipPlayer() override;

    void play(const QByteArray& mpeg, double volume, Started started) override;
    void stop() override;

    // Whether a clip's bytes are still held.
    bool holdsClip() const { return m_buffer != nullptr; }

private:
    // Answers the waiting clip as started once it is playing decoded audio.
    void makePlayer();
    void onPlaying();
    void onFailure(const QString& why);
    // Drops the clip; a clip that had not started yet is answered as refused with `why`.
    void release(const QString& why);

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    // Children, so that they move to another thread with this object.
    QTimer m_quiet{this};
    QBuffer* m_buffer = nullptr;
    // A player that never gets going counts as a refusal, so the other voice speaks and no
    // caller waits for ever.
    QTimer m_startDeadline{this};
    Started m_started;
};
