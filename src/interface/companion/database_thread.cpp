#include "database_thread.h"

#include <QMetaObject>

DatabaseThread::DatabaseThread(Setup setup) : m_setup(std::move(setup)) {
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
}

DatabaseThread::~DatabaseThread() {
    // Queued after every job, so a write that was asked for is not dropped on the way out.
    post([this] { m_thread.quit(); });
    m_thread.wait();
}

void DatabaseThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_worker, std::move(work), Qt::QueuedConnection);
}

void DatabaseThread::deliver(std::function<void()> answer) {
    QMetaObject::invokeMethod(&m_receiver, std::move(answer), Qt::QueuedConnection);
}

bool DatabaseThread::isOpen() {
    if (!m_opening)
        m_opening = m_setup(m_connection);
    return !m_opening->isError();
}
