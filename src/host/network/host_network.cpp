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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(m_stall.count()));
    // Qt's HTTP/2 grants the server more to send as soon as data arrives, read here or not, so
    // nothing bounds what its thread holds of a fast answer; over HTTP/1.1 the connection waits
    // until what came was read.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* reply = m_manager.sendCustomRequest(request, verb, body);
    // Qt's HTTP thread stops reading from the connection while this much waits to be read here.
    // Without it that thread takes the answer as fast as it comes and queues all of it for this
    // one, which sees none of it (no readyRead, no progress) while more is queued. The reply hands
    // the size to that thread only once it has started the request there, in a call it queued
    // when it was made; a size set before then is lost. This queued call runs after that one.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
    // The reply is reached only through this exchange; it goes once the exchange ended.
    struct Exchange {
        // What arrived, in the pieces it came in: a growing array would copy itself on the way
        // and hold twice its size at times.
        QByteArrayList pieces;
        qint64 size = 0;
        bool tooLarge = false;
        bool late = false;
        bool forsaken = false;
    };
    auto exchange = std::make_shared<Exchange>();
    const auto take = [reply, exchange, maxAnswerBytes] {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0 || exchange->tooLarge)
            return;
        if (available > maxAnswerBytes - exchange->size) {
            exchange->tooLarge = true;
            reply->abort();
            return;
        }
        exchange->pieces.append(reply->read(available));
        exchange->size += exchange->pieces.last().size();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // A length announced beyond the limit is refused before anything of it is read, and any
    // answer once more of it arrived than the limit, however it is framed.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxAnswerBytes, exchange](qint64 received, qint64 total) {
                         if ((received > maxAnswerBytes || total > maxAnswerBytes) &&
                             !exchange->tooLarge) {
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
    deadlineTimer->start(deadline);
    QObject::connect(
        reply, &QNetworkReply::finished, context ? context : reply,
        [reply, exchange, take, stall = m_stall, deadline, done = std::move(done)] {
            reply->deleteLater();
            if (exchange->forsaken)
                return;
            HttpAnswer answer;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!exchange->tooLarge)
                take();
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
                answer.status = status.toInt();
                answer.body = exchange->pieces.join();
                answer.contentType = reply->rawHeader("Content-Type");
            }
            done(answer);
        });
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply, exchange] {
            exchange->forsaken = true;  // the abort below finishes the reply at once
            reply->abort();
            reply->deleteLater();
        });
}
