/*
 * Keeps the user's Google connection: reports what is stored, saves the client, starts sign-ins,
 * fetches from the APIs and disconnects. A fetch checks the address, takes the cached access token
 * or trades the stored refresh token for a new one, sends the request and tries once more on a
 * 401. The access token is cached in the shared session, whose epoch ties a refresh to the
 * connection it began under. Secrets arrive through callbacks, so each step starts inside the one
 * before it.
 */
#include "google_account.h"

#include "api_allow_list.h"
#include "clock.h"
#include "google_client.h"
#include "google_logging.h"
#include "google_session.h"
#include "google_sign_in.h"
#include "host_network.h"
#include "secret_calls.h"
#include "secret_entries.h"
#include "token_request.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// Calendar and Tasks answers for one day stay far below this.
constexpr qint64 kApiAnswerLimit = 8 * 1024 * 1024;

// The body in the charset its Content-Type names; UTF-8 when it names none or one unknown here. A
// stray byte becomes U+FFFD.
QString decodeBody(const HttpAnswer& answer) {
    // The quotes are optional and left out of the capture: text/html; charset="ISO-8859-1" gives
    // iso-8859-1. Without a match the capture is empty and utf-8 is used.
    static const QRegularExpression charset(u"charset\\s*=\\s*\"?([^\";\\s]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QString name =
        charset.match(QString::fromLatin1(answer.contentType)).captured(1).toLower();
    QStringDecoder decoder(name.isEmpty() ? "utf-8" : name.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(answer.body);
}

}  // namespace

// The secrets are taken from m_services because the parameter has been moved from by then; this
// needs m_services to be declared before m_secrets.
GoogleAccount::GoogleAccount(GoogleServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_secrets(m_services.secrets) {}

void GoogleAccount::status(AnswerReply<GoogleStatus> reply) {
    // The start-up asks for it before the companion is drawn.
    m_secrets.read(
        SecretEntries::kGoogleClient, this, [this, reply](const std::optional<QString>& client) {
            // The second read starts only when the first has answered, so the reply goes out once,
            // with both results.
            m_secrets.read(SecretEntries::kGoogleRefreshToken, this,
                           [client, reply](const std::optional<QString>& token) {
                               reply(GoogleStatus{client.has_value(), token.has_value()});
                           });
        });
}

void GoogleAccount::setClient(const QString& id, const QString& secret,
                              AnswerReply<Nothing> reply) {
    const GoogleClient client{id.trimmed(), secret.trimmed()};
    // Checked after trimming, so a value of blanks alone is refused too and the stored client
    // stays as it was.
    if (client.id.isEmpty() || client.secret.isEmpty()) {
        reply(Failure{u"Faltan el ID o el secreto del cliente."_s});
        return;
    }
    m_secrets.write(SecretEntries::kGoogleClient, QString::fromUtf8(clientRecordJson(client)), this,
                    reply);
}

void GoogleAccount::signIn(AnswerReply<Nothing> reply) {
    auto* signIn = new GoogleSignIn(m_services, std::move(reply), this);
    signIn->start();
}

// With a usable cached token, done is called before this returns. Otherwise the client and the
// refresh token are read in turn, and the first one missing ends the chain with its error.
void GoogleAccount::obtainAccessToken(bool force, TokenDone done) {
    GoogleSession& session = m_services.session;
    if (!force) {
        if (const auto token = session.usableToken(m_services.clock.steadyMs())) {
            done(*token);
            return;
        }
    }
    loadClient(m_secrets, this, [this, done = std::move(done)](const Result<GoogleClient>& client) {
        if (client.isError()) {
            done(Failure{client.error()});
            return;
        }
        m_secrets.read(
            SecretEntries::kGoogleRefreshToken, this,
            [this, client = client.value(), done](const std::optional<QString>& refreshToken) {
                if (!refreshToken) {
                    done(Failure{u"not_connected"_s});
                    return;
                }
                refresh(client, *refreshToken, done);
            });
    });
}

void GoogleAccount::refresh(const GoogleClient& client, const QString& refreshToken,
                            const TokenDone& done) {
    // Read before the request leaves. If a disconnection moves the epoch from 3 to 4 while Google
    // answers, the new token still carries 3 and is not cached.
    const quint64 epoch = m_services.session.epoch();
    postForm(m_services.network, m_services.endpoints.token,
             {
                 {u"client_id"_s, client.id},
                 {u"client_secret"_s, client.secret},
                 {u"refresh_token"_s, refreshToken},
                 {u"grant_type"_s, u"refresh_token"_s},
             },
             this, [this, usedToken = refreshToken, epoch, done](const HttpAnswer& answer) {
                 refreshed(answer, usedToken, epoch, done);
             });
}

void GoogleAccount::refreshed(const HttpAnswer& answer, const QString& usedToken, quint64 epoch,
                              const TokenDone& done) {
    // Tested before the general reading, which would report this 400 as an ordinary failure and
    // leave the dead token stored.
    if (isRejectedGrant(answer)) {
        // Google no longer honours the grant. A token stored since by a new sign-in stays.
        qCInfo(lcGoogle) << "refresh: the grant is no longer valid; disconnected";
        m_secrets.read(SecretEntries::kGoogleRefreshToken, this,
                       [this, usedToken, done](const std::optional<QString>& stored) {
                           // If token A was refused but a sign-in has stored B meanwhile, B is
                           // kept. With nothing stored the two also differ, and there is nothing
                           // to remove.
                           if (stored != usedToken) {
                               done(Failure{u"not_connected"_s});
                               return;
                           }
                           m_secrets.remove(SecretEntries::kGoogleRefreshToken, this,
                                            [done](const Result<Nothing>&) {
                                                done(Failure{u"not_connected"_s});
                                            });
                       });
        return;
    }
    const Result<TokenResponse> read = readTokenAnswer(answer);
    if (read.isError()) {
        qCInfo(lcGoogle) << "refresh failed:" << read.error();
        done(Failure{read.error()});
        return;
    }
    const TokenResponse& token = read.value();
    rememberAccessToken(m_services.session, token, m_services.clock.steadyMs(), epoch);
    done(token.accessToken);
}

void GoogleAccount::get(const QString& url, AnswerReply<QString> reply) {
    // Runs before a token is sought, so a refused address costs no refresh and is never sent the
    // user's token.
    const ApiUrlVerdict verdict =
        checkApiUrl(url, {m_services.endpoints.calendarBase, m_services.endpoints.tasksBase});
    switch (verdict.kind) {
        case ApiUrlVerdict::Kind::NotAllowed:
            reply(Failure{u"URL no permitida"_s});
            return;
        case ApiUrlVerdict::Kind::Unreadable:
            reply(Failure{u"network: "_s + verdict.problem});
            return;
        case ApiUrlVerdict::Kind::Allowed:
            attempt(verdict.url, 0, std::move(reply));
            return;
    }
}

// Try 0 may use the cached token; try 1 forces a refresh, since Google can refuse a token whose
// time has not run out. A 401 on try 1 goes to the caller as google_401, which keeps this from
// looping.
void GoogleAccount::attempt(const QUrl& url, int number, AnswerReply<QString> reply) {
    obtainAccessToken(number > 0, [this, url, number,
                                   reply = std::move(reply)](const Result<QString>& token) {
        if (token.isError()) {
            reply(Failure{token.error()});
            return;
        }
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.value().toUtf8());
        m_services.network.send(
            request, "GET", {}, kApiAnswerLimit, this,
            [this, url, number, reply](const HttpAnswer& answer) {
                if (!answer.networkError.isEmpty()) {
                    reply(Failure{answer.networkError});
                    return;
                }
                qCDebug(lcGoogle) << "api answered" << answer.status;
                if (answer.status == 401 && number == 0) {
                    attempt(url, 1, reply);
                    return;
                }
                // Decoded for failures as well, because the caller gets the body after the code: a
                // 403 becomes google_403 followed by Google's text.
                const QString body = decodeBody(answer);
                if (!answer.isSuccess())
                    reply(Failure{u"google_%1: "_s.arg(answer.status) + body});
                else
                    reply(body);
            });
    });
}

void GoogleAccount::disconnectAccount(AnswerReply<Nothing> reply) {
    // Shared by both paths below. The session is cleared before the deletion, so the access token
    // is gone even if the store cannot delete, and a refresh under way finds a newer epoch.
    auto forget = [this, reply = std::move(reply)] {
        m_services.session.clear();
        m_secrets.remove(
            SecretEntries::kGoogleRefreshToken, this, [reply](const Result<Nothing>& removed) {
                qCInfo(lcGoogle) << "disconnected"
                                 << (removed.isError() ? u"(token not deleted)"_s : u""_s);
                reply(removed);
            });
    };
    m_secrets.read(SecretEntries::kGoogleRefreshToken, this,
                   [this, forget = std::move(forget)](const std::optional<QString>& refreshToken) {
                       if (!refreshToken) {
                           forget();
                           return;
                       }
                       // What the revocation comes to changes nothing: the token is forgotten
                       // here either way.
                       postForm(m_services.network, m_services.endpoints.revocation,
                                {{u"token"_s, *refreshToken}}, this,
                                [forget](const HttpAnswer&) { forget(); });
                   });
}
