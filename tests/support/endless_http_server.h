#pragma once

#include <QUrl>

#include <atomic>
#include <memory>

// A loopback HTTP server on a thread of its own that answers every request with a 200 whose body
// never ends: spaces in 64 KiB pieces, as fast as the connection takes them, however slowly the
// client's own thread runs. It stops writing after `sendLimit` bytes per connection (so that a
// client that never stops reading does not take the machine's memory) and leaves the connection
// open.
class EndlessHttpServer {
public:
    enum class Framing {
        Chunked,          // "Transfer-Encoding: chunked", no length announced
        ConnectionClose,  // no length and no chunks: the body would end with the connection
    };

    explicit EndlessHttpServer(Framing framing, qint64 sendLimit = 256LL * 1024 * 1024);
    ~EndlessHttpServer();
    EndlessHttpServer(const EndlessHttpServer&) = delete;
    EndlessHttpServer& operator=(const EndlessHttpServer&) = delete;

    // "http://127.0.0.1:<port>".
    QUrl url() const;
    // Body bytes written to every connection so far.
    qint64 bytesSent() const { return m_sent->load(); }

private:
    class Thread;

    std::shared_ptr<std::atomic<qint64>> m_sent = std::make_shared<std::atomic<qint64>>(0);
    std::unique_ptr<Thread> m_thread;
    quint16 m_port = 0;
};
