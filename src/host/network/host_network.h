#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <functional>

class QNetworkRequest;

// What an HTTP exchange ended with: an answer with its status and body, or, when no whole answer
// arrived, a non-empty `networkError` ("network: " and why).
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    // The answer's Content-Type header, as sent.
    QByteArray contentType;
    QString networkError;

    bool isSuccess() const { return networkError.isEmpty() && status >= 200 && status < 300; }
};

// The host's one HTTP client. No redirect is ever followed (a redirect would carry a key or token
// elsewhere: a 3xx is an answer like any other); an exchange ends when it stalls, and when it has
// not ended by its deadline however slowly it trickles; an answer is read as it arrives, a little
// at a time, and dropped the moment it passes its limit, however it is framed, so a stranger's
// endless answer costs its limit and a little more.
class HostNetwork {
public:
    using Done = std::function<void(const HttpAnswer& answer)>;

    static constexpr std::chrono::milliseconds kDefaultStall{30'000};
    // The whole of an API read, and of an exchange with the token endpoint.
    static constexpr std::chrono::milliseconds kReadDeadline{60'000};
    static constexpr std::chrono::milliseconds kTokenDeadline{30'000};
    // What Qt's HTTP thread hands over at a time before this client has read it; it holds about
    // as much again. Each piece costs a round between the two threads, so a smaller one slows a
    // fast connection down.
    static constexpr qint64 kReadBufferBytes = 1024 * 1024;

    explicit HostNetwork(std::chrono::milliseconds stall = kDefaultStall);
    Q_DISABLE_COPY_MOVE(HostNetwork)

    // Sends `verb` with `body` (empty for none). `done` is called once, on this thread, unless
    // `context` is gone by then.
    void send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
              qint64 maxAnswerBytes, QObject* context, Done done,
              std::chrono::milliseconds deadline = kReadDeadline);

private:
    std::chrono::milliseconds m_stall;
    QNetworkAccessManager m_manager;
};
