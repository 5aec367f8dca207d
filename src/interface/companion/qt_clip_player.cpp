#include "qt_clip_player.h"

#include "freed_memory.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>

#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kStartDeadline = 10s;
constexpr auto kQuietBeforeRelease = 15s;

}  // namespace

QtClipPlayer::QtClipPlayer(QObject* parent) : QObject(parent) {
    m_startDeadline.setSingleShot(true);
    m_startDeadline.setInterval(kStartDeadline);
    connect(&m_startDeadline, &QTimer::timeout, this,
            [this] { onFailure(u"the player did not start within 10 s"_s); });
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietBeforeRelease);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        delete std::exchange(m_player, nullptr);
        delete std::exchange(m_output, nullptr);
        // The media framework leaves its decoder's freed buffers behind.
        platform::returnFreedMemory();
    });
}

void QtClipPlayer::makePlayer() {
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState) { onPlaying(); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia)
                    onFailure(u"the clip is not audio the player can decode"_s);
                else if (status == QMediaPlayer::EndOfMedia)
                    release(u"the clip ended before it played"_s);
                else
                    onPlaying();
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& why) { onFailure(why); });
}

QtClipPlayer::~QtClipPlayer() {
    // No answer from a destructor: whoever waits is going too.
    m_started = {};
    release({});
}

void QtClipPlayer::play(const QByteArray& mpeg, double volume, Started started) {
    stop();
    m_started = std::move(started);
    m_quiet.stop();
    if (!m_player)
        makePlayer();
    m_buffer = new QBuffer(this);
    m_buffer->setData(mpeg);
    m_buffer->open(QIODevice::ReadOnly);
    m_output->setVolume(static_cast<float>(volume));
    // The name tells the player what kind of data the buffer holds.
    m_player->setSourceDevice(m_buffer, QUrl(u"clip.mp3"_s));
    m_player->play();
    m_startDeadline.start();
}

void QtClipPlayer::stop() {
    release(u"stopped by a newer clip"_s);
}

// The player says "playing" as soon as it is asked to play, before it has looked at the data: a
// clip has started once the data also proved to be audio.
void QtClipPlayer::onPlaying() {
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    const bool decoded = status == QMediaPlayer::BufferedMedia ||
                         status == QMediaPlayer::BufferingMedia ||
                         status == QMediaPlayer::LoadedMedia;
    if (m_started && m_buffer && decoded &&
        m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_startDeadline.stop();
        std::exchange(m_started, {})(Nothing{});
    }
}

void QtClipPlayer::onFailure(const QString& why) {
    if (m_buffer)
        release(why.isEmpty() ? u"the clip could not be played"_s : why);
}

void QtClipPlayer::release(const QString& why) {
    m_startDeadline.stop();
    Started started = std::exchange(m_started, {});
    if (m_buffer) {
        m_player->stop();
        // Clearing the source also takes the decoder out while the player is whole: Qt 6.4's
        // GStreamer player, destroyed with its decoder in place, now and then crashes in its own
        // clean-up. So a player is kept from clip to clip and let go only without a source.
        m_player->setSourceDevice(nullptr);
        // The player may still read from it until control returns to the event loop.
        m_buffer->deleteLater();
        m_buffer = nullptr;
        m_quiet.start();
    }
    if (started)
        started(doneUnless(why));
}
