#include "single_instance.h"

#include "logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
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

QString runtimeDir() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QString lockPath(const QString& name) {
    return runtimeDir() + u'/' + name + userSuffix() + QStringLiteral(".lock");
}

// The hand-over socket lives in a namespace wider than the runtime folder (the temporary folder,
// or the system's pipe names): its name carries the folder, so that one copy per runtime folder
// (per user session) is what counts, like the lock.
QString serverName(const QString& name) {
    const QByteArray folder =
        QCryptographicHash::hash(runtimeDir().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return name + userSuffix() + u'-' + QString::fromLatin1(folder);
}

}  // namespace

SingleInstance::SingleInstance(const QString& name)
    : m_name(serverName(name)), m_lock(lockPath(name)) {
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::claim() {
    if (!m_lock.tryLock(0)) {
        if (handOver())
            return false;
        // Nobody answered: the holder may have died since; then the lock is free now.
        if (!m_lock.tryLock(0))
            return false;
    }

    // A socket file left by a crashed copy would make listen fail.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name))
        qCWarning(lcInstance) << "cannot listen for later starts:" << m_server.errorString();
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            // The later copy writes and leaves at once: its message may already be waiting, and
            // the rest may come with the disconnection.
            const auto consume = [this, socket] {
                if (socket->readAll().contains(kShowMessage))
                    emit showRequested();
            };
            connect(socket, &QLocalSocket::readyRead, socket, consume);
            connect(socket, &QLocalSocket::disconnected, socket, [socket, consume] {
                consume();
                socket->deleteLater();
            });
            consume();
        }
    });
    return true;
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
