#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <list>
#include <memory>

class Clock;
class QTcpSocket;
class Timer;

// The loopback end of the sign-in: a listener on 127.0.0.1 at a port the system picks, waiting
// for the browser to come back with the authorization code. Connections are read side by side,
// at most `kConnectionLimit` at once (a new one beyond them takes the place of the one that came
// first), each until the end of its request line, at most 4,096 bytes, or `receive`, whichever is
// first; every one is answered with a small page. Requests that carry neither a code nor an error
// (an icon, an empty connection) are answered 404, and a code or error under another state than
// this sign-in's (another program's, an old tab's) is answered "Respuesta inválida."; the wait
// goes on after both.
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
    static constexpr std::size_t kConnectionLimit = 16;

    RedirectReceiver(Clock& clock, Timings timings, QObject* parent = nullptr);
    ~RedirectReceiver() override;

    // Opens the listener; empty on success, else the system's description.
    QString listen();
    quint16 port() const { return m_server.serverPort(); }
    // Waits until a usable redirect, a refusal or the deadline; `done` is called once and the
    // listener is closed before it.
    void wait(QByteArray expectedState, Done done);

private:
    struct Visit;

    void accept();
    // The receive time-out runs for the connection that came first; it is the next to end.
    void armReceiveTimer();
    // Decides, on what they sent, the connections whose time to send ran out.
    void decideSilent();
    void receive(Visit& visit);
    void decide(Visit& visit);
    // Sends the page and lets the connection go on its own: it is closed once the page went out,
    // and gone after `receive` at the latest.
    void answer(Visit& visit, const QByteArray& status, const QString& message);
    // Closes the connection at once, unanswered.
    void drop(Visit& visit);
    void finish(const Outcome& outcome);

    Clock& m_clock;
    Timings m_timings;
    QTcpServer m_server;
    std::unique_ptr<Timer> m_deadline;
    std::unique_ptr<Timer> m_receiveTimer;
    // In the order they came.
    std::list<Visit> m_visits;
    QByteArray m_expectedState;
    Done m_done;
};
