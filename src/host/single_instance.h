#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

// One running copy per user. A later start hands over to the running copy and leaves; a lock or
// socket left behind by a crashed copy does not block the next start, and neither does a lock or
// socket that cannot be made at all: then each start runs on its own.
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

    // The folder of the lock: the per-session runtime folder, else the temporary folder. Some
    // systems (Windows) give the home folder as runtime folder, which is no place for it.
    static QString defaultFolder();
    static QString pickFolder(const QString& runtime, const QString& home, const QString& temp);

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
