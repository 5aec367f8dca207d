#include "host_network.h"

#include <QNetworkReply>
#include <QNetworkRequest>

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
                       qint64 maxAnswerBytes, QObject* context, Done done) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(m_stall.count()));
    QNetworkReply* reply = m_manager.sendCustomRequest(request, verb, body);
    // The reply is reached only through this exchange; it goes once the exchange ended.
    auto tooLarge = std::make_shared<bool>(false);
    auto forsaken = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxAnswerBytes, tooLarge](qint64 received, qint64 total) {
                         if (received > maxAnswerBytes || total > maxAnswerBytes) {
                             *tooLarge = true;
                             reply->abort();
                         }
                     });
    QObject::connect(
        reply, &QNetworkReply::finished, context ? context : reply,
        [reply, tooLarge, forsaken, stall = m_stall, done = std::move(done)] {
            reply->deleteLater();
            if (*forsaken)
                return;
            HttpAnswer answer;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (*tooLarge) {
                answer.networkError = networkError(u"la respuesta es demasiado grande"_s);
            } else if (reply->error() == QNetworkReply::OperationCanceledError) {
                answer.networkError =
                    networkError(u"el servicio no respondió en %1 s"_s.arg(stall.count() / 1000.0));
            } else if (!status.isValid() || (reply->error() != QNetworkReply::NoError &&
                                             reply->error() < QNetworkReply::ContentAccessDenied)) {
                answer.networkError = networkError(reply->errorString());
            } else {
                answer.status = status.toInt();
                answer.body = reply->readAll();
            }
            done(answer);
        });
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply, forsaken] {
            *forsaken = true;  // the abort below finishes the reply at once
            reply->abort();
            reply->deleteLater();
        });
}
