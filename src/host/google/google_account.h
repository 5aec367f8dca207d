#pragma once

#include "command_answer.h"
#include "google_services.h"
#include "secret_calls.h"

#include <QObject>

#include <functional>

struct GoogleClient;
struct HttpAnswer;

// The user's Google connection as the host keeps it: the stored client and refresh token, the
// cached access token, and the four things done with them: sign in, ask the status, read from the
// two APIs with the user's authorisation, and disconnect. Nothing here waits: every exchange
// answers later, on the event loop.
class GoogleAccount final : public QObject {
    Q_OBJECT
public:
    // An access token, or when there is none the error that says why.
    using TokenDone = std::function<void(const Result<QString>& token)>;

    explicit GoogleAccount(GoogleServices services, QObject* parent = nullptr);

    // Which of the two entries can be read (an entry whose read times out counts as missing); no
    // network, no parsing.
    void status(AnswerReply<GoogleStatus> reply);
    // Stores the client, both values trimmed; answers done, or the error.
    void setClient(const QString& id, const QString& secret, AnswerReply<Nothing> reply);
    void signIn(AnswerReply<Nothing> reply);
    // The body of a GET to `url` within the two APIs, refreshing the token once on a 401.
    void get(const QString& url, AnswerReply<QString> reply);
    // Revokes the refresh token (whatever comes of it), forgets the access token, deletes the
    // refresh token.
    void disconnectAccount(AnswerReply<Nothing> reply);

    // The cached access token while usable, unless `force`; else a fresh one from the refresh
    // token.
    void obtainAccessToken(bool force, TokenDone done);

private:
    void refresh(const GoogleClient& client, const QString& refreshToken, const TokenDone& done);
    void refreshed(const HttpAnswer& answer, const QString& usedToken, quint64 epoch,
                   const TokenDone& done);
    void attempt(const QUrl& url, int number, AnswerReply<QString> reply);

    GoogleServices m_services;
    // The store, reached off the interface's thread.
    SecretCalls m_secrets;
};
