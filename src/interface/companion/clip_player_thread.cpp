/*
 * Forwards plays and stops to a player living on its own thread, as queued calls that run in the
 * order asked. A shared counter, raised at once by the caller, lets a queued play see that
 * something newer was asked for.
 */
#include "clip_player_thread.h"

#include "interface_logging.h"
#include "qt_clip_player.h"

#include <QPointer>
#include <QThread>

namespace {

constexpr int kStopWaitMs = 2'000;

}  // namespace

ClipPlayerThread::ClipPlayerThread(QObject* parent)
    : QObject(parent), m_thread(new QThread), m_player(new QtClipPlayer) {
    m_thread->setObjectName(QStringLiteral("clip player"));
    m_player->moveToThread(m_thread);
    // The player belongs to the other thread, so it is deleted there, as that thread finishes.
    QObject::connect(m_thread, &QThread::finished, m_player, &QObject::deleteLater);
    m_thread->start();
}

// A player that does not come back in time is left to the end of the process: a running QThread
// must not be destroyed.
ClipPlayerThread::~ClipPlayerThread() {
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(kStopWaitMs)))
        delete m_thread;
    else
        qCWarning(lcVoice)
            << "the clip player did not stop in time; the end of the program takes it";
}

void ClipPlayerThread::play(const QByteArray& mpeg, double volume, Started started) {
    const QPointer<ClipPlayerThread> self(this);
    // Two plays and a stop take the counter to 3; a play still queued with turn 1 or 2 then no
    // longer matches and is refused.
    const quint64 turn = ++*m_asked;
    // Player and counter are captured by copy, not through this object, because the job may run
    // after it is gone.
    QMetaObject::invokeMethod(m_player, [player = m_player, asked = m_asked, turn, mpeg, volume,
                                         self, started = std::move(started)] {
        const auto answer = [self, started](const Result<Nothing>& outcome) {
            if (QObject* asker = self.data()) {
                QMetaObject::invokeMethod(
                    asker, [started, outcome] { started(outcome); }, Qt::QueuedConnection);
            }
        };
        if (turn != asked->load())
            answer(Failure{QStringLiteral("overtaken by a newer clip before it started")});
        else
            player->play(mpeg, volume, answer);
    });
}

void ClipPlayerThread::stop() {
    ++*m_asked;
    QMetaObject::invokeMethod(m_player, [player = m_player] { player->stop(); });
}
