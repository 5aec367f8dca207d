#pragma once

#include "clip_player.h"

#include <QObject>
#include <QTimer>

class QMediaPlayer;

// Plays the cloud voice's clips from memory through the system's default audio output. A clip has
// started once the player is playing it; an error or a medium it cannot decode before that is a
// refusal. Each clip gets a player of its own (a media pipeline and a stream on the sound server),
// let go whole as soon as the clip has ended, failed or been stopped: stopping a pipeline that has
// just started and keeping it for the next clip waits up to a second for it to settle, on the
// interface's thread, whereas letting it go takes a few milliseconds.
class QtClipPlayer final : public QObject, public ClipPlayer {
    Q_OBJECT
public:
    explicit QtClipPlayer(QObject* parent = nullptr);
    ~QtClipPlayer() override;

    void play(const QByteArray& mpeg, double volume, Started started) override;
    void stop() override;

    // Whether a clip (and its player) is still held.
    bool holdsClip() const { return m_player != nullptr; }

private:
    // Answers the waiting clip as started once it is playing decoded audio.
    void onPlaying();
    void onFailure(const QString& why);
    // Lets the clip and its player go; a clip that had not started yet is answered as refused
    // with `why`.
    void release(const QString& why);

    // Owns the clip's buffer and audio output.
    QMediaPlayer* m_player = nullptr;
    // A player that never gets going counts as a refusal, so the other voice speaks and no
    // caller waits for ever.
    QTimer m_startDeadline;
    Started m_started;
};
