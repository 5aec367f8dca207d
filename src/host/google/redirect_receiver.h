#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class QTcpSocket;
class Timer;

// The loopback end of the sign-in: a listener on 127.0.0.1 at a port the system picks, waiting
// for the browser to come back with the authorization code. Connections are served one at a
// time, in the order they arrive; each gets `receive` to send its request head (at most 4,096
// bytes are read), and every one is answered with a small page. Requests that carry neither a code
// nor an error (an icon, an empty connection) are answered 404 and the wait goes on.
class RedirectReceiver final : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds deadline{std::chrono::seconds(300)};
        std::chrono::milliseconds receive{std::chrono::seconds(5)};
    };
    // The code on success; else `code` is empty and `error` says why.
    struct Outcome {
        QString code;
        QString error;
    };
    using Done = std::function<void(const Outcome& outcome)>;

    static constexpr qsizetype kRequestLimit = 4096;

    RedirectReceiver(Clock& clock, Timings timings, QObject* parent = nullptr);
    ~RedirectReceiver() override;

    // Opens the listener; empty on success, else the system's description.
    QString listen();
    quint16 port() const { return m_server.serverPort(); }
    // Waits until a usable redirect, a refusal or the deadline; `done` is called once and the
    // listener is closed before it.
    void wait(QByteArray expectedState, Done done);

private:
    void serveNext();
    void receive();
    void decide();
    void answer(const QByteArray& status, const QString& message);
    void finish(const Outcome& outcome);

    Timings m_timings;
    QTcpServer m_server;
    std::unique_ptr<Timer> m_deadline;
    std::unique_ptr<Timer> m_receiveTimer;
    QTcpSocket* m_current = nullptr;
    QByteArray m_request;
    QByteArray m_expectedState;
    Done m_done;
};
