/*
 * Sends one HTTP request and reports its end to `done` as either a status with body or a network
 * error text. The body is gathered piece by piece under a size limit, while a stall timeout and an
 * overall deadline bound the wait. Each of these limits ends the exchange by aborting the reply,
 * so the flags in Exchange record which one it was for the finished handler to read.
 */
#include "host_network.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString networkError(const QString& why) {
    return u"network: "_s + why;
}

}  // namespace

HostNetwork::HostNetwork(std::chrono::milliseconds stall) : m_stall(stall) {
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void HostNetwork::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                       qint64 maxAnswerBytes, QObject* context, Done done,
                       std::chrono::milliseconds deadline) {
    // Set on the request too, so that an attribute the caller left there cannot bring automatic
    // redirects back; a redirect reaches the caller as an ordinary status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // This limit concerns silence: it starts again whenever bytes move, so a slow but steady
    // answer is bounded only by the deadline.
    request.setTransferTimeout(static_cast<int>(m_stall.count()));
    QNetworkReply* reply = m_manager.sendCustomRequest(request, verb, body);
    // Qt stops reading from the connection while this much waits to be read.
    reply->setReadBufferSize(kReadBufferBytes);
    // The reply is reached only through this exchange; it goes once the exchange ended.
    struct Exchange {
        QByteArray body;
        bool tooLarge = false;
        bool late = false;
        bool forsaken = false;
    };
    // Shared by the handlers below, which outlive this call.
    auto exchange = std::make_shared<Exchange>();
    const auto take = [reply, exchange, maxAnswerBytes] {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0 || exchange->tooLarge)
            return;
        // Compares with the room left. With a limit of 65536 and 60000 bytes held, 5536 remain, so
        // 6000 waiting bytes end the exchange and none of them are kept.
        if (available > maxAnswerBytes - exchange->body.size()) {
            exchange->tooLarge = true;
            reply->abort();
            return;
        }
        exchange->body.append(reply->read(available));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // A length announced beyond the limit is refused before anything of it is read.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxAnswerBytes, exchange](qint64, qint64 total) {
                         // The total is -1 when no length was announced; such an answer passes
                         // here and is limited by `take` as it arrives.
                         if (total > maxAnswerBytes && !exchange->tooLarge) {
                             exchange->tooLarge = true;
                             reply->abort();
                         }
                     });
    auto* deadlineTimer = new QTimer(reply);
    deadlineTimer->setSingleShot(true);
    QObject::connect(deadlineTimer, &QTimer::timeout, reply, [reply, exchange] {
        exchange->late = true;
        reply->abort();
    });
    // Runs from the sending regardless of progress. The timer is a child of the reply and goes
    // with it.
    deadlineTimer->start(deadline);
    QObject::connect(
        reply, &QNetworkReply::finished, context ? context : reply,
        [reply, exchange, take, stall = m_stall, deadline, done = std::move(done)] {
            // Deletion is deferred because this runs inside a signal of the reply itself.
            reply->deleteLater();
            if (exchange->forsaken)
                return;
            HttpAnswer answer;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Collects what arrived since the last readyRead. It can still find the answer too
            // large, so the flag is tested again afterwards.
            if (!exchange->tooLarge)
                take();
            // Size and deadline come first: their aborts also end in OperationCanceledError, which
            // would otherwise be reported as a stall.
            if (exchange->tooLarge) {
                answer.networkError = networkError(u"la respuesta es demasiado grande"_s);
            } else if (exchange->late) {
                answer.networkError =
                    networkError(u"el servicio no terminó de responder en %1 s"_s.arg(
                        deadline.count() / 1000.0));
            } else if (reply->error() == QNetworkReply::OperationCanceledError) {
                answer.networkError =
                    networkError(u"el servicio no respondió en %1 s"_s.arg(stall.count() / 1000.0));
            } else if (!status.isValid() || (reply->error() != QNetworkReply::NoError &&
                                             reply->error() < QNetworkReply::ContentAccessDenied)) {
                answer.networkError = networkError(reply->errorString());
            } else {
                // HTTP failures arrive here as answers: a 404 has a valid status, and its
                // ContentNotFoundError is not below ContentAccessDenied, so the caller gets its
                // status and body.
                answer.status = status.toInt();
                answer.body = std::move(exchange->body);
                answer.contentType = reply->rawHeader("Content-Type");
            }
            done(answer);
        });
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply, exchange] {
            // The context's connections still stand while it emits destroyed, so the finished
            // handler runs during the abort; the flag keeps it from calling `done` for an object
            // being destroyed.
            exchange->forsaken = true;  // the abort below finishes the reply at once
            reply->abort();
            reply->deleteLater();
        });
}
