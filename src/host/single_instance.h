#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

// One running copy per user. A later start hands over to the running copy and leaves; a lock or
// socket left behind by a crashed copy does not block the next start.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` is derived from the application id; tests pass their own.
    explicit SingleInstance(const QString& name);

    // True: this is the first copy and now listens for later starts. False: a running copy was
    // told to show itself, and this process should exit.
    bool claim();

signals:
    // A later start asked the running copy to show its window.
    void showRequested();

private:
    bool handOver();

    QString m_name;
    QLockFile m_lock;
    QLocalServer m_server;
};
