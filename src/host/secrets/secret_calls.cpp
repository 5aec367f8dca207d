#include "secret_calls.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcSecrets, "chispin.secrets", QtInfoMsg)

// One thread of its own, so that a store call waiting for an unlock holds up nothing else. One
// only: the Secret Service's client library, called from several threads at once, can leave
// calls hanging. Calls wait their turn and time out like any other.
QThreadPool& storeThread() {
    static QThreadPool* pool = [] {
        auto* thread = new QThreadPool;
        thread->setMaxThreadCount(1);
        return thread;
    }();
    return *pool;
}

Result<Nothing> timedOut() {
    return Failure{QStringLiteral("el almacén de credenciales no respondió a tiempo")};
}

// Runs `work` on a store thread and hands its value, or `timedOut` after `timeoutMs`, to `done`
// on `context`'s thread: whichever comes first, once.
template <typename T>
void callOffThread(std::function<T()> work, T timedOut, int timeoutMs, QObject* context,
                   std::function<void(T)> done) {
    auto answered = std::make_shared<bool>(false);
    auto finish = [answered, done = std::move(done)](T value) {
        if (std::exchange(*answered, true))
            return;
        done(std::move(value));
    };
    QTimer::singleShot(timeoutMs, context, [finish, timedOut] {
        qCWarning(lcSecrets) << "the credential store did not answer in time";
        finish(timedOut);
    });
    storeThread().start([work = std::move(work), finish, context = QPointer(context)] {
        T value = work();
        QMetaObject::invokeMethod(
            context.data(), [finish, value = std::move(value)] { finish(value); },
            Qt::QueuedConnection);
    });
}

}  // namespace

SecretCalls::SecretCalls(const SecretEntries& entries, int timeoutMs)
    : m_entries(entries), m_timeoutMs(timeoutMs) {}

void SecretCalls::read(const char* entry, QObject* context,
                       std::function<void(std::optional<QString>)> done) const {
    callOffThread<std::optional<QString>>(
        [entries = m_entries, entry] { return entries.read(entry); }, std::nullopt, m_timeoutMs,
        context, std::move(done));
}

void SecretCalls::write(const char* entry, const QString& value, QObject* context,
                        std::function<void(const Result<Nothing>&)> done) const {
    callOffThread<Result<Nothing>>(
        [entries = m_entries, entry, value] { return entries.write(entry, value); }, timedOut(),
        m_timeoutMs, context, std::move(done));
}

void SecretCalls::remove(const char* entry, QObject* context,
                         std::function<void(const Result<Nothing>&)> done) const {
    callOffThread<Result<Nothing>>([entries = m_entries, entry] { return entries.remove(entry); },
                                   timedOut(), m_timeoutMs, context, std::move(done));
}
