#include "single_instance.h"

#include "host_logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray kShowMessage = QByteArrayLiteral("show\n");
constexpr int kHandOverTimeoutMs = 3000;

QString userSuffix() {
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return user.isEmpty() ? QString() : u'-' + user;
}

QString lockPath(const QString& name, const QString& folder) {
    return folder + u'/' + name + userSuffix() + QStringLiteral(".lock");
}

// The hand-over socket lives in a namespace wider than the lock's folder (the temporary folder,
// or the system's pipe names): its name carries the folder, so that one copy per folder is what
// counts, like the lock.
QString handOverName(const QString& name, const QString& folder) {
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
    : m_name(handOverName(name, folder)), m_lock(lockPath(name, folder)) {
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool SingleInstance::claim() {
    // The first start makes the data folder; a failure shows as a lock that cannot be taken.
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    bool locked = m_lock.tryLock(0);
    // Only a live holder of the lock is another copy; a stale lock has been taken over by now.
    if (!locked && m_lock.error() == QLockFile::LockFailedError) {
        if (handOver())
            return false;
        // Nobody answered: the holder may have died or given up its claim since.
        locked = m_lock.tryLock(0);
        if (!locked && m_lock.error() == QLockFile::LockFailedError) {
            qCWarning(lcInstance) << "another copy holds" << m_lock.fileName()
                                  << "but does not answer; leaving it running";
            return false;
        }
    }
    if (!locked) {
        qCWarning(lcInstance).nospace()
            << "cannot take the lock " << m_lock.fileName() << " (" << lockErrorText(m_lock.error())
            << "): starting without the check for a running copy";
        return true;
    }
    listen();
    return true;
}

void SingleInstance::listen() {
    // A socket file left by a crashed copy would make listen fail.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        qCWarning(lcInstance).nospace()
            << "cannot listen for later starts on " << m_name << " (" << m_server.errorString()
            << "): giving up the lock, so later starts run on their own";
        // Holding it would turn every later start away without anyone to hand over to.
        m_lock.unlock();
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            // The socket keeps what arrived until a whole line is there, however many reads that
            // takes. The later copy writes and leaves at once: its message may already be
            // waiting, and the rest may come with the disconnection.
            const auto consume = [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == kShowMessage)
                        emit showRequested();
                }
            };
            connect(socket, &QLocalSocket::readyRead, socket, consume);
            connect(socket, &QLocalSocket::disconnected, socket, [socket, consume] {
                consume();
                socket->deleteLater();
            });
            consume();
        }
    });
}

bool SingleInstance::handOver() {
    // The running copy may hold the lock a moment before it listens: keep trying briefly.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kHandOverTimeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(500)) {
            socket.write(kShowMessage);
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            qCInfo(lcInstance) << "handed over to the running copy";
            return true;
        }
        QThread::msleep(50);
    }
    qCWarning(lcInstance) << "the running copy does not answer";
    return false;
}
