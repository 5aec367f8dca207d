#include "hand_over_server.h"

#include "hand_over_messages.h"
#include "hand_over_place.h"
#include "host_logging.h"

#include <QCoreApplication>
#include <QLocalSocket>

namespace {

constexpr int kRelistenMs = 1000;
constexpr int kAnswerMs = 500;

}  // namespace

HandOverServer::HandOverServer() {
    m_relisten.setSingleShot(true);
    connect(&m_relisten, &QTimer::timeout, this, [this] {
        if (!listenNow())
            m_relisten.start(kRelistenMs);
    });
    // Only the user may connect: on Windows the pipe's access list names the user alone; on Linux
    // the socket's folder is the user's own already. Each connection is checked all the same.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &HandOverServer::accept);
    // Qt closes the listener for good, and deletes the socket, when an accept fails (out of file
    // descriptors, for one), and says nothing. What it does say: the notifier it listened with, a
    // child of the server, goes away.
    m_server.installEventFilter(this);
}

HandOverServer::~HandOverServer() {
    m_server.removeEventFilter(this);
}

bool HandOverServer::listen(const QString& address) {
    m_address = address;
    if (listenNow())
        return true;
    m_relisten.start(kRelistenMs);
    return false;
}

bool HandOverServer::listenNow() {
    // A socket left by a crashed copy is in the way. Only a holder of the lock listens, so no
    // running copy's socket is there.
    QLocalServer::removeServer(m_address);
    return m_server.listen(m_address);
}

bool HandOverServer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_server && event->type() == QEvent::ChildRemoved && !m_address.isEmpty() &&
        !m_server.isListening() && !m_relisten.isActive()) {
        // Out of descriptors, each connection closes it again: said once, not for every one.
        if (!m_toldClosed)
            qCWarning(lcInstance).nospace() << "the listener for later starts was closed ("
                                            << m_server.errorString() << "); listening again";
        m_toldClosed = true;
        m_relisten.start(0);
    }
    return false;
}

void HandOverServer::accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Asked only by this user's processes.
        if (!platform::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_connections.size() >= kMaxConnections)
            drop(m_connections.front());
        m_connections.append(socket);
        // Qt reads no further than this, so a line without an end costs neither memory nor time.
        socket->setReadBufferSize(hand_over::kMaxLine);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, socket] { drop(socket); });
        idle->start(kIdleMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] { read(socket, idle); });
        // The later start writes and may leave at once: its line can come with the end.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, idle] {
            read(socket, idle);
            drop(socket);
        });
        read(socket, idle);
    }
}

void HandOverServer::read(QLocalSocket* socket, QTimer* idle) {
    while (m_connections.contains(socket) && socket->canReadLine()) {
        const QByteArray line = socket->readLine();
        const bool show = line == hand_over::kShow;
        if (!show && line != hand_over::kQuit)
            continue;
        idle->start(kIdleMs);
        if (socket->state() == QLocalSocket::ConnectedState) {
            socket->write(hand_over::answer(QCoreApplication::applicationPid()));
            socket->flush();
            // Ending the program ends the connection too: the answer goes out first.
            if (!show && socket->bytesToWrite() > 0)
                socket->waitForBytesWritten(kAnswerMs);
        }
        if (show)
            emit showRequested();
        else
            emit quitRequested();
    }
    if (m_connections.contains(socket) && socket->bytesAvailable() >= hand_over::kMaxLine)
        drop(socket);
}

void HandOverServer::drop(QLocalSocket* socket) {
    if (!m_connections.removeOne(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
