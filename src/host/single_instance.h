#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

// One running copy per user's data. A later start hands over to the running copy and leaves; a
// lock or socket left behind by a crashed copy does not block the next start, and neither does a
// lock or socket that cannot be made at all: then each start runs on its own.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` is derived from the application id; tests pass their own name and folder.
    explicit SingleInstance(const QString& name, const QString& folder = defaultFolder());

    // True: this copy runs. False: a running copy, the live holder of the lock, was told to show
    // itself, and this process should exit.
    bool claim();

    // Where later starts hand over to this copy.
    QString serverName() const { return m_name; }

    // The folder of the lock: the per-user data folder, beside the database and next to the
    // settings it protects. Two copies on the same data (a second login session, another
    // runtime folder, a sandbox) would each write the settings file from their own memory.
    static QString defaultFolder();

signals:
    // A later start asked the running copy to show its window.
    void showRequested();

private:
    bool handOver();
    void listen();

    QString m_name;
    QLockFile m_lock;
    QLocalServer m_server;
};
