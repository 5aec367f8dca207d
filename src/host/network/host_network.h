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
    QString networkError;

    bool isSuccess() const { return networkError.isEmpty() && status >= 200 && status < 300; }
};

// The host's one HTTP client. No redirect is ever followed (a redirect would carry a key or token
// elsewhere: a 3xx is an answer like any other), an exchange that stalls ends after a time-out,
// and an answer larger than its limit is dropped.
class HostNetwork {
public:
    using Done = std::function<void(const HttpAnswer& answer)>;

    static constexpr std::chrono::milliseconds kDefaultStall{30'000};

    explicit HostNetwork(std::chrono::milliseconds stall = kDefaultStall);
    Q_DISABLE_COPY_MOVE(HostNetwork)

    // Sends `verb` with `body` (empty for none). `done` is called once, on this thread, unless
    // `context` is gone by then.
    void send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
              qint64 maxAnswerBytes, QObject* context, Done done);

private:
    std::chrono::milliseconds m_stall;
    QNetworkAccessManager m_manager;
};
