/*
 * Gathers the bytes of each connection in a shared table until a whole request is there, records
 * it, asks the handler for an answer and closes the connection after sending it. All of this hangs
 * on socket signals, so a test must keep its event loop running while it waits for a reply.
 */
#include "fake_http_server.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

// Compares exactly, which works because serve() lower-cases the names it stores. The first match
// wins; an absent header looks the same as an empty one.
QByteArray FakeHttpServer::Request::header(const QByteArray& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

FakeHttpServer::FakeHttpServer() {
    // With no port given the system picks a free one, which url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QObject::destroyed, this,
                    [this, socket] { m_pending.remove(socket); });
        }
    });
}

FakeHttpServer::~FakeHttpServer() {
    // Connections still open (a stalled answer) go while the table they update on going exists.
    qDeleteAll(m_server.findChildren<QTcpSocket*>());
}

QUrl FakeHttpServer::url() const {
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()));
}

void FakeHttpServer::serve(QTcpSocket* socket) {
    QByteArray& data = m_pending[socket];
    data += socket->readAll();
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length")
            length = value.toLongLong();
    }
    // The body may arrive in later reads. With the head ending at 50 and a length of 10, nothing
    // is answered before 50 + 4 + 10 = 64 bytes are in.
    if (data.size() < headEnd + 4 + length)
        return;
    request.body = data.mid(headEnd + 4, length);
    data.remove(0, headEnd + 4 + length);
    m_requests.append(request);

    const Response response = m_handler ? m_handler(request) : Response{};
    if (response.stall)
        return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Fake\r\n";
    for (const auto& [name, value] : response.headers)
        answer += name + ": " + value + "\r\n";
    answer += "Content-Length: " + QByteArray::number(response.body.size()) +
              "\r\nConnection: close\r\n\r\n" + response.body;
    socket->write(answer);
    // Closes only after the written bytes are sent; the socket then deletes itself, which drops
    // its entry in the table.
    socket->disconnectFromHost();
}
