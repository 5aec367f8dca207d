#pragma once

#include "form_encoding.h"
#include "host_network.h"
#include "result.h"

#include <QString>
#include <QUrl>

class GoogleSession;

// What the token endpoint answered, as read.
struct TokenResponse {
    QString accessToken;
    qint64 expiresInSeconds = 0;
    // Empty when the answer carried none.
    QString refreshToken;
};

// A token answer can be at most this large.
inline constexpr qint64 kTokenAnswerLimit = 64 * 1024;

// POSTs `fields` form-encoded to an OAuth endpoint; `done` gets the exchange as it ended.
void postForm(HostNetwork& network, const QUrl& endpoint, const FormFields& fields,
              QObject* context, HostNetwork::Done done);

// The token answer, or why there is none: "network: …" when no answer came, "google_token: …" for
// a status from 400 up, else a description of what the body lacks. Never quotes the body.
Result<TokenResponse> readTokenAnswer(const HttpAnswer& answer);

// Whether the token endpoint refused the refresh token: any 400 ("invalid_grant" when the grant
// was revoked, "unauthorized_client" when the client was replaced, ...).
bool isRejectedGrant(const HttpAnswer& answer);

// Caches the answer's access token until 60 s before the lifetime it states runs out.
void rememberAccessToken(GoogleSession& session, const TokenResponse& token, qint64 nowSteadyMs,
                         quint64 epoch);
