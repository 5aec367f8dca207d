#pragma once

#include <QUrl>

#include <memory>

// A loopback HTTP server on a thread of its own that answers every request with a 200 whose body
// never ends: spaces in 64 KiB pieces, as fast as the connection takes them, however slowly the
// client's own thread runs. It stops writing after 256 MiB on a connection and leaves it open.
class EndlessHttpServer {
public:
    enum class Framing {
        Chunked,          // "Transfer-Encoding: chunked", no length announced
        ConnectionClose,  // no length and no chunks: the body would end with the connection
    };

    explicit EndlessHttpServer(Framing framing);
    ~EndlessHttpServer();
    EndlessHttpServer(const EndlessHttpServer&) = delete;
    EndlessHttpServer& operator=(const EndlessHttpServer&) = delete;

    // "http://127.0.0.1:<port>".
    QUrl url() const;

private:
    class Thread;

    std::unique_ptr<Thread> m_thread;
    quint16 m_port = 0;
};
