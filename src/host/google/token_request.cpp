/*
 * Talks to Google's token endpoints: posts a form, checks the JSON answer strictly and puts the
 * access token into the session with its expiry. Sign-in, refresh and revocation share the post;
 * the first two also share the reading and the caching.
 */
#include "token_request.h"

#include "google_session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kExpiryMarginSeconds = 60;

Failure undecodable(const QString& why) {
    return {u"La respuesta del servidor de tokens no se puede leer: "_s + why};
}

QString errorMember(const QByteArray& body) {
    // A body that is not JSON gives an empty object and so an empty code, which the caller leaves
    // out.
    return QJsonDocument::fromJson(body).object().value(u"error"_s).toString();
}

}  // namespace

void postForm(HostNetwork& network, const QUrl& endpoint, const FormFields& fields,
              QObject* context, HostNetwork::Done done) {
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    network.send(request, "POST", formEncode(fields), kTokenAnswerLimit, context, std::move(done),
                 HostNetwork::kTokenDeadline);
}

Result<TokenResponse> readTokenAnswer(const HttpAnswer& answer) {
    if (!answer.networkError.isEmpty())
        return Failure{answer.networkError};
    if (answer.status >= 400) {
        // Only Google's own error code is quoted, when it looks like one.
        const QString code = errorMember(answer.body);
        // With status 401 and the error invalid_client the message ends in 401 (invalid_client); a
        // value of another shape is dropped and only the status is shown.
        static const QRegularExpression plainCode(u"^[a-z_]{1,40}$"_s);
        return Failure{
            u"google_token: el servidor respondió %1%2"_s.arg(answer.status)
                .arg(plainCode.match(code).hasMatch() ? u" ("_s + code + u')' : QString())};
    }
    if (answer.status < 200 || answer.status >= 300)
        return Failure{u"google_token: el servidor respondió %1"_s.arg(answer.status)};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
    if (!document.isObject())
        return undecodable(u"no es un objeto JSON"_s);
    const QJsonObject object = document.object();
    const QJsonValue access = object.value(u"access_token"_s);
    const QJsonValue expires = object.value(u"expires_in"_s);
    const QJsonValue refresh = object.value(u"refresh_token"_s);
    if (!access.isString())
        return undecodable(u"falta \"access_token\" o no es un texto"_s);
    // A missing or non-numeric value becomes -1 and is refused; 3599.5 is refused because
    // toInteger gives 0 for a fraction.
    const double seconds = expires.toDouble(-1);
    if (!expires.isDouble() || seconds < 0 || seconds != static_cast<double>(expires.toInteger()))
        return undecodable(u"\"expires_in\" no es un número entero de 0 en adelante"_s);
    if (!refresh.isUndefined() && !refresh.isString())
        return undecodable(u"\"refresh_token\" no es un texto"_s);
    // An absent refresh token becomes an empty string, which is what the sign-in checks for.
    return TokenResponse{access.toString(), expires.toInteger(), refresh.toString()};
}

bool isRejectedGrant(const HttpAnswer& answer) {
    // A network failure does not count, so a lost connection cannot get the stored refresh token
    // deleted.
    return answer.networkError.isEmpty() && answer.status == 400;
}

void rememberAccessToken(GoogleSession& session, const TokenResponse& token, qint64 nowSteadyMs,
                         quint64 epoch) {
    // A token granted for 3600 seconds is used for 3540, so it does not run out on its way to
    // Google; one for 30 seconds gets 0 and is never served from the cache.
    const qint64 lifetime = std::max<qint64>(token.expiresInSeconds - kExpiryMarginSeconds, 0);
    session.remember({token.accessToken, nowSteadyMs + lifetime * 1000}, epoch);
}
