#include "single_instance.h"

#include "hand_over_messages.h"
#include "hand_over_place.h"
#include "host_logging.h"
#include "lock_holder.h"
#include "process_end.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int kConnectMs = 500;
// A copy that accepted the connection is alive; it may be busy starting before it reads.
constexpr int kAnswerMs = 5000;
constexpr int kRetryMs = 50;
constexpr int kMaxTakeOvers = 3;

QString userSuffix() {
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return user.isEmpty() ? QString() : u'-' + user;
}

QString lockPath(const QString& name, const QString& folder) {
    return folder + u'/' + name + userSuffix() + QStringLiteral(".lock");
}

// Where the hand-over cannot lie beside the lock it lives in a wider namespace (the runtime or
// temporary folder, the system's pipe names): its name carries the folder, so that one copy per
// folder is what counts, like the lock.
QString placeName(const QString& name, const QString& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return name + userSuffix() + u'-' + QString::fromLatin1(hash);
}

const char* lockErrorText(QLockFile::LockError error) {
    return error == QLockFile::PermissionError ? "no permission to write in its folder"
                                               : "the lock file cannot be created";
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : m_placeName(placeName(name, folder)), m_lock(lockPath(name, folder)) {
    // Qt takes over by itself only the lock of a process of this machine that is gone. Every
    // other lock is judged below, by what can be checked.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &HandOverServer::showRequested, this, &SingleInstance::showRequested);
    connect(&m_server, &HandOverServer::quitRequested, this, &SingleInstance::quitRequested);
}

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString SingleInstance::serverName() const {
    return QString::fromStdString(
        platform::handOverPlace(m_lock.fileName().toStdString(), m_placeName.toStdString(), false)
            .address);
}

SingleInstance::Claim SingleInstance::claim() {
    // The first start makes the data folder; a failure shows as a lock that cannot be taken.
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    // A copy holds the lock a moment before it listens: it has this long to answer.
    const QDeadlineTimer answerWait(kHandOverTimeoutMs);
    // A lock file made just now may be a starting copy's, not locked yet.
    const QDeadlineTimer freshWait(kHandOverTimeoutMs);
    int takeOvers = 0;
    for (;;) {
        if (m_lock.tryLock(0)) {
            listen();
            return Claim::Run;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            qCWarning(lcInstance).nospace()
                << "cannot take the lock " << m_lock.fileName() << " ("
                << lockErrorText(m_lock.error())
                << "): starting without the check for a running copy";
            return Claim::Run;
        }
        if (tell(hand_over::kShow, kAnswerMs)) {
            qCInfo(lcInstance) << "handed over to the running copy";
            return Claim::HandedOver;
        }
        // Qt holds its lock file in a way that can be seen while the holder lives.
        if (platform::lockFileIsHeld(m_lock.fileName().toStdString())) {
            if (answerWait.hasExpired()) {
                qCWarning(lcInstance) << "a running copy holds" << m_lock.fileName()
                                      << "but does not answer";
                return Claim::RunningCopyDoesNotAnswer;
            }
        } else if (freshWait.hasExpired() || !recentlyWritten()) {
            if (takeOvers == kMaxTakeOvers || !takeOverAbandonedLock()) {
                qCWarning(lcInstance).nospace()
                    << "cannot take over " << m_lock.fileName()
                    << ", which no running copy holds: starting without the check for a "
                       "running copy";
                return Claim::Run;
            }
            ++takeOvers;
            continue;
        }
        QThread::msleep(kRetryMs);
    }
}

SingleInstance::Quit SingleInstance::quitRunningCopy(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int left = static_cast<int>(deadline.remainingTime());
        if (const std::optional<qint64> pid = tell(hand_over::kQuit, left))
            return platform::waitForProcessEnd(*pid, static_cast<int>(deadline.remainingTime()))
                       ? Quit::Ended
                       : Quit::StillRunning;
        // No lock, or one that no live copy holds: nothing runs. A holder that does not answer
        // yet may be starting.
        if (!platform::lockFileIsHeld(m_lock.fileName().toStdString()))
            return Quit::NoneRunning;
        if (deadline.hasExpired())
            return Quit::StillRunning;
        QThread::msleep(kRetryMs);
    }
}

std::optional<qint64> SingleInstance::tell(const QByteArray& message, int answerMs) const {
    const platform::HandOverPlace place =
        platform::handOverPlace(m_lock.fileName().toStdString(), m_placeName.toStdString(), false);
    // Whatever answers in a place another user could have made is not this user's copy.
    if (!place.problem.empty())
        return std::nullopt;
    QLocalSocket socket;
    socket.setReadBufferSize(hand_over::kMaxLine);
    socket.connectToServer(QString::fromStdString(place.address));
    if (!socket.waitForConnected(kConnectMs) || !platform::peerIsThisUser(socket.socketDescriptor()))
        return std::nullopt;
    socket.write(message);
    const QDeadlineTimer deadline(answerMs);
    while (!socket.canReadLine() && socket.bytesAvailable() < hand_over::kMaxLine) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
    }
    return hand_over::answeredPid(socket.readLine());
}

bool SingleInstance::recentlyWritten() const {
    const QFileInfo info(m_lock.fileName());
    if (info.isSymLink())
        return false;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return info.lastModified().isValid() && age >= 0 && age < kHandOverTimeoutMs;
}

bool SingleInstance::takeOverAbandonedLock() {
    const QString path = m_lock.fileName();
    const QFileInfo info(path);
    qint64 pid = 0;
    QString host;
    QString what;
    bool removed = false;
    if (info.isSymLink()) {
        // A lock is never made as a link: remove the link, never what it points to.
        what = QStringLiteral("a link");
        removed = QFile::remove(path);
    } else if (info.isDir()) {
        // Whatever a folder there holds is kept, beside.
        what = QStringLiteral("a folder");
        removed = QDir().rmdir(path) ||
                  QDir().rename(path, path + QStringLiteral(".damaged-") +
                                          QDateTime::currentDateTime().toString(
                                              QStringLiteral("yyyyMMdd-HHmmss")));
    } else {
        what = m_lock.getLockInfo(&pid, &host, nullptr)
                   ? QStringLiteral("left by process %1 on %2").arg(pid).arg(host)
                   : QStringLiteral("unreadable");
        // Windows does not delete a read-only file.
        QFile::setPermissions(path, info.permissions() | QFile::WriteOwner | QFile::WriteUser);
        removed = QFile::remove(path);
    }
    removed = removed || !(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
    if (removed)
        qCInfo(lcInstance).nospace() << "took over the lock " << path << " (" << what
                                     << "), which no running copy answered for";
    return removed;
}

void SingleInstance::listen() {
    const platform::HandOverPlace place =
        platform::handOverPlace(m_lock.fileName().toStdString(), m_placeName.toStdString(), true);
    const QString address = QString::fromStdString(place.address);
    // The lock is kept either way: giving it up would let a second copy run on the same data.
    if (!place.problem.empty())
        qCWarning(lcInstance).nospace()
            << "cannot listen for later starts at " << address << " ("
            << QString::fromStdString(place.problem)
            << "); later starts will find this copy not answering";
    else if (!m_server.listen(address))
        qCWarning(lcInstance).nospace()
            << "cannot listen for later starts at " << address << " (" << m_server.errorString()
            << "); trying again every second, later starts find this copy not answering meanwhile";
}
