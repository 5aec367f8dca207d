#include "system_voice_thread.h"

#include "direct_speech.h"
#include "engine_voice.h"
#include "freed_memory.h"
#include "interface_logging.h"

#include <QThread>
#include <QTimer>

#include <memory>

namespace {

constexpr int kStopWaitMs = 1'000;

}  // namespace

// Lives on the voice's thread; everything it does runs there. Where the platform has a direct
// connection to its speech service, that speaks: Qt's engine lists every voice of the system when
// it is made, seconds on a system with thousands. Otherwise the engine, which holds every voice,
// some megabytes. Either is made for the words to say and let go after 15 quiet seconds: the
// direct connection says its words on its own after taking them, so it is asked whether it is
// still speaking.
class SystemVoiceThread::Speaker final : public QObject {
public:
    // The release comes long enough after the last words for a message and its answer to share
    // one voice; making one again happens off the interface.
    Speaker(DirectSpeechOpener openDirect, int releaseAfterMs)
        : m_openDirect(std::move(openDirect)) {
        m_release.setSingleShot(true);
        m_release.setInterval(releaseAfterMs);
        QObject::connect(&m_release, &QTimer::timeout, this, [this] {
            if (m_direct && m_direct->speaking())
                m_release.start();
            else
                release();
        });
    }

    void say(const QString& words, double volume) {
        m_release.stop();
        if (!m_voice && !m_direct)
            m_direct = m_openDirect();
        if (m_direct) {
            if (m_direct->say(words.toStdString(), volume, SystemVoice::kPitch)) {
                m_release.start();
                return;
            }
            qCWarning(lcVoice) << "the speech service refused the words; Qt's engine speaks";
            m_direct.reset();
        }
        if (!m_voice)
            m_voice = makeEngineVoice([this] { m_release.start(); });
        if (!m_voice) {
            qCWarning(lcVoice) << "no system voice: the words go unspoken";
            return;
        }
        m_voice->say(words, volume);
    }

    void stop() {
        if (m_direct)
            m_direct->stop();
        if (m_voice)
            m_voice->stop();
    }

private:
    void release() {
        m_direct.reset();
        m_voice.reset();
        // Listing the voices leaves megabytes of freed blocks in this thread's heap.
        platform::returnFreedMemory();
    }

    DirectSpeechOpener m_openDirect;
    std::unique_ptr<platform::DirectSpeech> m_direct;
    std::unique_ptr<SystemVoice> m_voice;
    // A child, so that it moves to the voice's thread with this object.
    QTimer m_release{this};
};

SystemVoiceThread::SystemVoiceThread(DirectSpeechOpener openDirect, int releaseAfterMs)
    : m_thread(new QThread),
      m_speaker(new Speaker(
          openDirect ? std::move(openDirect) : [] { return platform::openDirectSpeech("es"); },
          releaseAfterMs)) {
    m_thread->setObjectName(QStringLiteral("system voice"));
    m_speaker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_speaker, &QObject::deleteLater);
    m_thread->start();
}

// The speech service may never answer (a speech daemon with no sound output blocks its callers):
// an end of the program must not wait on it for long.
// When it does not come back in time, the thread is left to the end of the process, which takes
// it along: a running QThread must not be destroyed, and cancelling one aborts the program.
SystemVoiceThread::~SystemVoiceThread() {
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(kStopWaitMs)))
        delete m_thread;
    else
        qCWarning(lcVoice)
            << "the system voice did not stop in time; the end of the program takes it";
}

void SystemVoiceThread::say(const QString& words, double volume) {
    QMetaObject::invokeMethod(
        m_speaker, [speaker = m_speaker, words, volume] { speaker->say(words, volume); });
}

void SystemVoiceThread::stop() {
    QMetaObject::invokeMethod(m_speaker, [speaker = m_speaker] { speaker->stop(); });
}
