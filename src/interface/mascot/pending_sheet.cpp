/*
 * Keeps the single result of a load and the callbacks waiting for it. Callbacks registered before
 * the end run directly inside finish, in the order they were added; later ones are queued on the
 * event loop.
 */
#include "pending_sheet.h"

#include <QMetaObject>

std::shared_ptr<PendingSheet> PendingSheet::failed(const QString& error) {
    auto pending = std::make_shared<PendingSheet>();
    pending->finish({nullptr, error});
    return pending;
}

void PendingSheet::whenFinished(QObject* context, Callback callback) {
    if (!m_result) {
        m_waiters.append({context, std::move(callback)});
        return;
    }
    // The queued call carries its own copy of the result, so it does not need this object to live
    // on.
    QMetaObject::invokeMethod(
        context, [result = *m_result, callback = std::move(callback)] { callback(result); },
        Qt::QueuedConnection);
}

void PendingSheet::finish(SheetResult result) {
    Q_ASSERT(!m_result);
    m_result = std::move(result);
    // A callback may ask for more sheets, so the list is taken before any runs.
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter& waiter : waiters) {
        if (waiter.context)
            waiter.callback(*m_result);
    }
}
