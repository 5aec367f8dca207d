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

using namespace Qt::StringLiterals;

namespace {

// Calendar and Tasks answers for one day stay far below this.
constexpr qint64 kApiAnswerLimit = 8 * 1024 * 1024;

}  // namespace

GoogleAccount::GoogleAccount(GoogleServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

void GoogleAccount::status(CommandReply reply) {
    // Read off the interface's thread: the start-up asks for it before the companion is drawn.
    const SecretCalls secrets(m_services.secrets);
    secrets.read(SecretEntries::kGoogleClient, this,
                 [this, secrets, reply](const std::optional<QString>& client) {
                     secrets.read(SecretEntries::kGoogleRefreshToken, this,
                                  [client, reply](const std::optional<QString>& token) {
                                      reply(CommandResult::value(
                                          QJsonObject{{u"has_client"_s, client.has_value()},
                                                      {u"connected"_s, token.has_value()}}));
                                  });
                 });
}

QString GoogleAccount::setClient(const QString& id, const QString& secret) const {
    const GoogleClient client{id.trimmed(), secret.trimmed()};
    if (client.id.isEmpty() || client.secret.isEmpty())
        return u"Faltan el ID o el secreto del cliente."_s;
    return m_services.secrets.write(SecretEntries::kGoogleClient,
                                    QString::fromUtf8(clientRecordJson(client)));
}

void GoogleAccount::signIn(CommandReply reply) {
    auto* signIn = new GoogleSignIn(
        m_services,
        [reply = std::move(reply)](const QString& error) {
            reply(error.isEmpty() ? CommandResult::value() : CommandResult::error(error));
        },
        this);
    signIn->start();
}

void GoogleAccount::obtainAccessToken(bool force, TokenDone done) {
    GoogleSession& session = m_services.session;
    if (!force) {
        if (const auto token = session.usableToken(m_services.clock.steadyMs())) {
            done(*token, {});
            return;
        }
    }
    const ClientOrError client = loadClient(m_services.secrets);
    if (const QString* error = std::get_if<QString>(&client)) {
        done({}, *error);
        return;
    }
    const auto refreshToken = m_services.secrets.read(SecretEntries::kGoogleRefreshToken);
    if (!refreshToken) {
        done({}, u"not_connected"_s);
        return;
    }
    const quint64 epoch = session.epoch();
    postForm(m_services.network, m_services.endpoints.token,
             {
                 {u"client_id"_s, std::get<GoogleClient>(client).id},
                 {u"client_secret"_s, std::get<GoogleClient>(client).secret},
                 {u"refresh_token"_s, *refreshToken},
                 {u"grant_type"_s, u"refresh_token"_s},
             },
             this,
             [this, usedToken = *refreshToken, epoch, done = std::move(done)](
                 const HttpAnswer& answer) { refreshed(answer, usedToken, epoch, done); });
}

void GoogleAccount::refreshed(const HttpAnswer& answer, const QString& usedToken, quint64 epoch,
                              const TokenDone& done) {
    if (isInvalidGrant(answer)) {
        // Google no longer honours the grant. A token stored since by a new sign-in stays.
        const SecretEntries& secrets = m_services.secrets;
        if (secrets.read(SecretEntries::kGoogleRefreshToken) == usedToken)
            secrets.remove(SecretEntries::kGoogleRefreshToken);
        qCInfo(lcGoogle) << "refresh: the grant is no longer valid; disconnected";
        done({}, u"not_connected"_s);
        return;
    }
    const TokenOrError read = readTokenAnswer(answer);
    if (const QString* error = std::get_if<QString>(&read)) {
        qCInfo(lcGoogle) << "refresh failed:" << *error;
        done({}, *error);
        return;
    }
    const TokenResponse& token = std::get<TokenResponse>(read);
    rememberAccessToken(m_services.session, token, m_services.clock.steadyMs(), epoch);
    done(token.accessToken, {});
}

void GoogleAccount::get(const QString& url, CommandReply reply) {
    const ApiUrlVerdict verdict =
        checkApiUrl(url, {m_services.endpoints.calendarBase, m_services.endpoints.tasksBase});
    switch (verdict.kind) {
        case ApiUrlVerdict::Kind::NotAllowed:
            reply(CommandResult::error(u"URL no permitida"_s));
            return;
        case ApiUrlVerdict::Kind::Unreadable:
            reply(CommandResult::error(u"network: "_s + verdict.problem));
            return;
        case ApiUrlVerdict::Kind::Allowed:
            attempt(verdict.url, 0, std::move(reply));
            return;
    }
}

void GoogleAccount::attempt(const QUrl& url, int number, CommandReply reply) {
    obtainAccessToken(number > 0, [this, url, number, reply = std::move(reply)](
                                      const QString& token, const QString& error) {
        if (!error.isEmpty()) {
            reply(CommandResult::error(error));
            return;
        }
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        m_services.network.send(
            request, "GET", {}, kApiAnswerLimit, this,
            [this, url, number, reply](const HttpAnswer& answer) {
                if (!answer.networkError.isEmpty()) {
                    reply(CommandResult::error(answer.networkError));
                    return;
                }
                qCDebug(lcGoogle) << "api answered" << answer.status;
                if (answer.status == 401 && number == 0) {
                    attempt(url, 1, reply);
                    return;
                }
                // JSON travels as UTF-8; a stray byte becomes U+FFFD.
                const QString body = QString::fromUtf8(answer.body);
                if (!answer.isSuccess())
                    reply(CommandResult::error(u"google_%1: "_s.arg(answer.status) + body));
                else
                    reply(CommandResult::value(body));
            });
    });
}

void GoogleAccount::disconnectAccount(CommandReply reply) {
    auto forget = [this, reply = std::move(reply)] {
        m_services.session.clear();
        const QString error = m_services.secrets.remove(SecretEntries::kGoogleRefreshToken);
        qCInfo(lcGoogle) << "disconnected" << (error.isEmpty() ? u""_s : u"(token not deleted)"_s);
        reply(error.isEmpty() ? CommandResult::value() : CommandResult::error(error));
    };
    const auto refreshToken = m_services.secrets.read(SecretEntries::kGoogleRefreshToken);
    if (!refreshToken) {
        forget();
        return;
    }
    // What the revocation comes to changes nothing: the token is forgotten here either way.
    postForm(m_services.network, m_services.endpoints.revocation, {{u"token"_s, *refreshToken}},
             this, [forget = std::move(forget)](const HttpAnswer&) { forget(); });
}
