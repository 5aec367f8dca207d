#pragma once

#include "db_result.h"
#include "sqlite_connection.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <optional>

// Owns one SQLite connection on a thread of its own, so that no query blocks the thread that asks.
// Jobs run one at a time in the order they were given; each answer comes back on the thread that
// created this object, through its event loop.
//
// The connection is opened by `setup` just before the first job. When that fails, it is not tried
// again: every job then fails with the same error without running.
class DatabaseThread {
public:
    using Setup = std::function<DbResult<DbNothing>(SqliteConnection&)>;
    template <typename T>
    using Job = std::function<DbResult<T>(SqliteConnection&)>;

    explicit DatabaseThread(Setup setup);
    // Runs every job already given, then closes the connection.
    ~DatabaseThread();
    Q_DISABLE_COPY_MOVE(DatabaseThread)

    // Runs `job` on the database thread and calls `answer` with its result on the creating thread,
    // never from inside this call, and not at all once `context` is gone.
    template <typename T>
    void run(Job<T> job, QObject* context, DbCallback<T> answer) {
        Q_ASSERT(QThread::currentThread() == m_receiver.thread());
        post([this, job = std::move(job), guard = QPointer<QObject>(context),
              answer = std::move(answer)]() mutable {
            DbResult<T> result =
                isOpen() ? job(m_connection) : DbResult<T>::failure(m_opening->error());
            // Moved, not copied: what the callback holds belongs to the caller's thread.
            deliver(
                [guard = std::move(guard), answer = std::move(answer), result = std::move(result)] {
                    if (guard)
                        answer(result);
                });
        });
    }

private:
    void post(std::function<void()> work);
    void deliver(std::function<void()> answer);
    // On the database thread: opens the connection the first time.
    bool isOpen();

    Setup m_setup;
    // Touched only on the database thread.
    SqliteConnection m_connection;
    std::optional<DbResult<DbNothing>> m_opening;

    QThread m_thread;
    // Lives on the database thread; receives the jobs.
    QObject m_worker;
    // Lives on the creating thread; receives the answers.
    QObject m_receiver;
};
