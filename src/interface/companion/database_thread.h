#pragma once

#include "db_result.h"
#include "sqlite_connection.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <optional>

class Clock;

// Owns one SQLite connection on a thread of its own, so that no query blocks the thread that asks.
// Jobs run one at a time in the order they were given; each answer comes back on the thread that
// created this object, through its event loop.
//
// The connection is opened by `setup` just before the first job. Another program may hold the
// file, or the disk may be away, for a while: a connection that could not be opened, or that
// failed as unusable, is opened again by a later job, at most once every kReopenGapMs (on the
// clock the jobs were asked on); jobs in between fail at once with the last error. A write given
// to a connection that can only read opens it anew first, so that a file made writable again is
// written.
class DatabaseThread {
public:
    using Setup = std::function<DbResult<Nothing>(SqliteConnection&)>;
    template <typename T>
    using Job = std::function<DbResult<T>(SqliteConnection&)>;
    enum class Access { Read, Write };

    static constexpr qint64 kReopenGapMs = 5'000;

    DatabaseThread(Setup setup, const Clock& clock);
    // Runs every job already given, then closes the connection.
    ~DatabaseThread();
    Q_DISABLE_COPY_MOVE(DatabaseThread)

    // Runs `job` on the database thread and calls `answer` with its result on the creating thread,
    // never from inside this call, and not at all once `context` is gone.
    template <typename T>
    void run(Access access, Job<T> job, QObject* context, DbCallback<T> answer) {
        Q_ASSERT(QThread::currentThread() == m_receiver.thread());
        post([this, access, askedAtMs = askedAt(), job = std::move(job),
              guard = QPointer<QObject>(context), answer = std::move(answer)]() mutable {
            const DbResult<Nothing> ready = prepare(access, askedAtMs);
            DbResult<T> result =
                ready.isError() ? DbResult<T>::failureOf(ready) : job(m_connection);
            if (result.isError())
                noteFailure(result, askedAtMs);
            // Moved, not copied: what the callback holds belongs to the caller's thread.
            deliver(
                [guard = std::move(guard), answer = std::move(answer), result = std::move(result)] {
                    if (guard)
                        answer(result);
                });
        });
    }

private:
    qint64 askedAt() const;
    void post(std::function<void()> work);
    void deliver(std::function<void()> answer);
    // On the database thread: the connection made ready for a job of `access`.
    DbResult<Nothing> prepare(Access access, qint64 askedAtMs);
    bool mayTryOpening(qint64 askedAtMs) const;
    template <typename T>
    void noteFailure(const DbResult<T>& failed, qint64 askedAtMs) {
        if (failed.failureKind() == DbFailure::Unusable && m_connection.isOpen())
            letGo(DbResult<Nothing>::failureOf(failed), askedAtMs);
    }
    // Closes the connection after `failure`, which later jobs answer until it is opened again.
    void letGo(DbResult<Nothing> failure, qint64 askedAtMs);

    Setup m_setup;
    const Clock& m_clock;
    // Touched only on the database thread.
    SqliteConnection m_connection;
    // Why the connection is closed, once it was tried; and when it was last tried.
    std::optional<DbResult<Nothing>> m_closedBecause;
    std::optional<qint64> m_lastTryAtMs;

    QThread m_thread;
    // Lives on the database thread; receives the jobs.
    QObject m_worker;
    // Lives on the creating thread; receives the answers.
    QObject m_receiver;
};
