#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

// A loopback HTTP/1.1 server standing in for a web service. Every request is recorded and
// answered by the handler (by default 200 with an empty body).
class FakeHttpServer final : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                                 // path and query, as sent
        QList<std::pair<QByteArray, QByteArray>> headers;  // in the order sent; names lower-case
        QByteArray body;

        QByteArray header(const QByteArray& lowerName) const;
    };
    struct Response {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Sends nothing at all and keeps the connection open: a stalled service.
        bool stall = false;
    };
    using Handler = std::function<Response(const Request& request)>;

    FakeHttpServer();
    ~FakeHttpServer() override;

    // "http://127.0.0.1:<port>".
    QUrl url() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<Request>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
