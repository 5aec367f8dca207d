#pragma once

#include "google_client.h"
#include "google_services.h"
#include "pkce.h"
#include "secret_calls.h"

#include <QObject>

#include <functional>

class RedirectReceiver;
struct HttpAnswer;

// One sign-in: the authorization-code flow with PKCE and a loopback redirect. The client is
// loaded before anything else; the browser is sent to the consent page; the code that comes back
// is exchanged for tokens; the refresh token is stored before the access token is cached.
// `done` gets the outcome; the object then deletes itself.
class GoogleSignIn final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const Result<Nothing>& outcome)>;

    GoogleSignIn(const GoogleServices& services, Done done, QObject* parent = nullptr);

    void start();

    // The consent page's address for these values, parameters in the order Google documents.
    static QUrl authorizationUrl(const QUrl& endpoint, const QString& clientId,
                                 const QString& redirectUri, const PkceValues& pkce);

private:
    void begin(const Result<GoogleClient>& client);
    void exchange(const QString& code);
    void tokenAnswered(const HttpAnswer& answer);
    // Empty `error` for success.
    void finish(const QString& error);

    const GoogleServices& m_services;
    SecretCalls m_secrets;
    Done m_done;
    PkceValues m_pkce;
    QString m_clientId;
    QString m_clientSecret;
    QString m_redirectUri;
    RedirectReceiver* m_receiver = nullptr;
};
