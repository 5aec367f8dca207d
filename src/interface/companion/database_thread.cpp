/*
 * Runs database jobs through the event loop of a worker thread and sends answers back through a
 * receiver on the creating thread. prepare() opens the connection before a job when needed;
 * letGo() closes it and keeps the error for the jobs that follow.
 */
#include "database_thread.h"

#include "clock.h"

#include <QMetaObject>

DatabaseThread::DatabaseThread(Setup setup, const Clock& clock)
    : m_setup(std::move(setup)), m_clock(clock) {
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
}

DatabaseThread::~DatabaseThread() {
    // Queued after every job, so a write that was asked for is not dropped on the way out.
    post([this] { m_thread.quit(); });
    // The members are destroyed after this, so the thread must have ended first.
    m_thread.wait();
}

qint64 DatabaseThread::askedAt() const {
    return m_clock.steadyMs();
}

void DatabaseThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_worker, std::move(work), Qt::QueuedConnection);
}

void DatabaseThread::deliver(std::function<void()> answer) {
    QMetaObject::invokeMethod(&m_receiver, std::move(answer), Qt::QueuedConnection);
}

DbResult<Nothing> DatabaseThread::prepare(Access access, qint64 askedAtMs) {
    if (m_connection.isOpen() && access == Access::Write && m_connection.isReadOnly() &&
        mayTryOpening(askedAtMs))
        m_connection.close();
    if (m_connection.isOpen())
        return DbResult<Nothing>::success({});
    // A refusal implies a stored failure, so there is one to return.
    if (!mayTryOpening(askedAtMs))
        return *m_closedBecause;
    m_lastTryAtMs = askedAtMs;
    const DbResult<Nothing> opened = m_setup(m_connection);
    if (opened.isError())
        letGo(opened, askedAtMs);
    return opened;
}

bool DatabaseThread::mayTryOpening(qint64 askedAtMs) const {
    // After a failed try at 10'000, a job asked at 14'999 is refused and one asked at 15'000 tries
    // again. The time of asking counts, so jobs queued behind a slow opening do not each repeat
    // it.
    return !m_lastTryAtMs || !m_closedBecause || askedAtMs - *m_lastTryAtMs >= kReopenGapMs;
}

void DatabaseThread::letGo(DbResult<Nothing> failure, qint64 askedAtMs) {
    m_connection.close();
    m_closedBecause = std::move(failure);
    m_lastTryAtMs = askedAtMs;
}
