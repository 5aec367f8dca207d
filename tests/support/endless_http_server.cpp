#include "endless_http_server.h"

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kPieceBytes = 64 * 1024;
// What may wait in the socket's own buffer: enough to keep the connection full.
constexpr qint64 kQueuedBytes = 4 * kPieceBytes;
// Where a connection's answer stops: far beyond any limit a client sets, yet short of what would
// take the machine's memory should the client keep it all.
constexpr qint64 kSendLimit = 256LL * 1024 * 1024;

}  // namespace

// Runs the listener and its connections in its own event loop.
class EndlessHttpServer::Thread final : public QThread {
public:
    explicit Thread(Framing framing) : m_framing(framing) {}

    quint16 start() {
        QThread::start();
        m_listening.acquire();
        return m_port;
    }

private:
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        m_listening.release();
        const bool chunked = m_framing == Framing::Chunked;
        const QByteArray spaces(kPieceBytes, ' ');
        const QByteArray piece =
            chunked ? QByteArray::number(kPieceBytes, 16) + "\r\n" + spaces + "\r\n" : spaces;
        const QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"_ba +
            (chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Connection: close\r\n\r\n");
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto written = std::make_shared<qint64>(0);
                const auto more = [socket, written, &piece] {
                    while (socket->bytesToWrite() < kQueuedBytes && *written < kSendLimit) {
                        socket->write(piece);
                        *written += kPieceBytes;
                    }
                };
                // The answer starts once the request began to arrive.
                auto answering = std::make_shared<bool>(false);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket, answering, &head, more] {
                                     socket->readAll();
                                     if (std::exchange(*answering, true))
                                         return;
                                     socket->write(head);
                                     more();
                                 });
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        exec();
        qDeleteAll(server.findChildren<QTcpSocket*>());
    }

    const Framing m_framing;
    QSemaphore m_listening;
    quint16 m_port = 0;
};

EndlessHttpServer::EndlessHttpServer(Framing framing)
    : m_thread(std::make_unique<Thread>(framing)) {
    m_port = m_thread->start();
}

EndlessHttpServer::~EndlessHttpServer() {
    m_thread->quit();
    m_thread->wait();
}

QUrl EndlessHttpServer::url() const {
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_port));
}
