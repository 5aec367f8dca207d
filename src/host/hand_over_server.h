#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QTimer>

class QLocalSocket;

// The running copy's end of the hand-over channel. It serves processes of its own user only, and
// whatever connects is bounded: a few connections at once (a new one pushes out the oldest), each
// closed when it has not finished a line in a short while or sends a line longer than any
// message; and the listener does not stay closed when the system closes it.
class HandOverServer final : public QObject {
    Q_OBJECT
public:
    HandOverServer();
    ~HandOverServer() override;

    // Listens at `address` from now on. False when it cannot now (`errorString` says why): then
    // it tries again every second.
    bool listen(const QString& address);
    QString errorString() const { return m_server.errorString(); }

    static constexpr int kMaxConnections = 8;
    static constexpr int kIdleMs = 2000;

signals:
    void showRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listenNow();
    void accept();
    void read(QLocalSocket* socket, QTimer* idle);
    void drop(QLocalSocket* socket);

    QString m_address;
    QTimer m_relisten;
    bool m_toldClosed = false;
    // Open connections, the oldest first.
    QList<QLocalSocket*> m_connections;
    // Last, so that it goes first, before what its events reach.
    QLocalServer m_server;
};
