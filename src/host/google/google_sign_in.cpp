/*
 * Takes the user through Google's consent page and ends with a stored refresh token and a cached
 * access token. The steps run as a chain of callbacks: load the client, listen on a local port,
 * open the browser, wait for the code, exchange it, store, cache. A failure along the way goes
 * straight to finish, which answers the caller and schedules the object's deletion, so a step
 * returns right after calling it.
 */
#include "google_sign_in.h"

#include "clock.h"
#include "google_client.h"
#include "google_logging.h"
#include "google_session.h"
#include "secret_calls.h"
#include "secret_entries.h"
#include "token_request.h"

using namespace Qt::StringLiterals;

namespace {

// Two read-only scopes in one value, separated by a space as OAuth asks.
const QString kScopes =
    u"https://www.googleapis.com/auth/calendar.events.readonly https://www.googleapis.com/auth/tasks.readonly"_s;

}  // namespace

// Only a reference to services is kept, so they must outlive this object.
GoogleSignIn::GoogleSignIn(const GoogleServices& services, Done done, QObject* parent)
    : QObject(parent), m_services(services), m_secrets(services.secrets), m_done(std::move(done)) {}

QUrl GoogleSignIn::authorizationUrl(const QUrl& endpoint, const QString& clientId,
                                    const QString& redirectUri, const PkceValues& pkce) {
    // Offline access with forced consent makes Google send a refresh token even to a user who
    // agreed before; tokenAnswered fails without one.
    const QByteArray query = formEncode({
        {u"client_id"_s, clientId},
        {u"redirect_uri"_s, redirectUri},
        {u"response_type"_s, u"code"_s},
        {u"scope"_s, kScopes},
        {u"code_challenge"_s, QString::fromLatin1(pkce.challenge)},
        {u"code_challenge_method"_s, u"S256"_s},
        {u"state"_s, QString::fromLatin1(pkce.state)},
        {u"access_type"_s, u"offline"_s},
        {u"prompt"_s, u"consent"_s},
    });
    // The query is already encoded, so the address is joined as encoded bytes; a query or fragment
    // of the endpoint's own is dropped first.
    return QUrl::fromEncoded(endpoint.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment) + '?' +
                             query);
}

void GoogleSignIn::start() {
    loadClient(m_secrets, this, [this](const Result<GoogleClient>& client) { begin(client); });
}

void GoogleSignIn::begin(const Result<GoogleClient>& client) {
    if (client.isError()) {
        finish(client.error());
        return;
    }
    m_clientId = client.value().id;
    m_clientSecret = client.value().secret;
    m_pkce = makePkceValues();

    // Listening comes before the address is built because the redirect carries the port, which is
    // known only then.
    m_receiver = new RedirectReceiver(m_services.clock, m_services.signInTimings, this);
    if (const QString error = m_receiver->listen(); !error.isEmpty()) {
        finish(error);
        return;
    }
    m_redirectUri = u"http://127.0.0.1:%1"_s.arg(m_receiver->port());
    const QUrl url =
        authorizationUrl(m_services.endpoints.authorization, m_clientId, m_redirectUri, m_pkce);
    // The browser may come back before wait is called; its connection then stays queued in the
    // listener.
    if (const QString error = m_services.openBrowser(url); !error.isEmpty()) {
        finish(u"No se pudo abrir el navegador: "_s + error);
        return;
    }
    qCInfo(lcGoogle) << "sign-in: waiting for the browser on port" << m_receiver->port();
    m_receiver->wait(m_pkce.state, [this](const RedirectReceiver::Outcome& outcome) {
        if (outcome.error.isEmpty())
            exchange(outcome.code);
        else
            finish(outcome.error);
    });
}

void GoogleSignIn::exchange(const QString& code) {
    // The redirect address must equal the one sent to the consent page. The verifier leaves the
    // host only here; until now Google has seen just its hash.
    postForm(m_services.network, m_services.endpoints.token,
             {
                 {u"code"_s, code},
                 {u"client_id"_s, m_clientId},
                 {u"client_secret"_s, m_clientSecret},
                 {u"redirect_uri"_s, m_redirectUri},
                 {u"grant_type"_s, u"authorization_code"_s},
                 {u"code_verifier"_s, QString::fromLatin1(m_pkce.verifier)},
             },
             this, [this](const HttpAnswer& answer) { tokenAnswered(answer); });
}

void GoogleSignIn::tokenAnswered(const HttpAnswer& answer) {
    const Result<TokenResponse> read = readTokenAnswer(answer);
    if (read.isError()) {
        finish(read.error());
        return;
    }
    const TokenResponse& token = read.value();
    // readTokenAnswer lets a missing refresh token pass, as a refresh needs none; a sign-in cannot
    // do without it.
    if (token.refreshToken.isEmpty()) {
        finish(u"Google no devolvió un refresh token."_s);
        return;
    }
    m_secrets.write(SecretEntries::kGoogleRefreshToken, token.refreshToken, this,
                    [this, token](const Result<Nothing>& stored) {
                        if (stored.isError()) {
                            finish(stored.error());
                            return;
                        }
                        GoogleSession& session = m_services.session;
                        rememberAccessToken(session, token, m_services.clock.steadyMs(),
                                            session.epoch());
                        finish({});
                    });
}

void GoogleSignIn::finish(const QString& error) {
    qCInfo(lcGoogle) << "sign-in:" << (error.isEmpty() ? u"connected"_s : error);
    m_pkce = {};
    m_clientSecret.clear();
    if (m_receiver)
        m_receiver->deleteLater();
    m_receiver = nullptr;
    auto done = std::move(m_done);
    m_done = nullptr;
    // Deletion is deferred because the receiver or a network callback may still be running further
    // up the stack.
    deleteLater();
    if (done)
        done(doneUnless(error));
}
