#pragma once

#include <QByteArray>

// The one-time values of a sign-in: the PKCE code verifier (48 random bytes), its S256 challenge
// and the state (16 random bytes), all unpadded base64url, from the system's secure generator.
struct PkceValues {
    QByteArray verifier;   // 64 characters
    QByteArray challenge;  // 43 characters
    QByteArray state;      // 22 characters
};

PkceValues makePkceValues();

// SHA-256 of the verifier's characters, as unpadded base64url.
QByteArray pkceChallenge(const QByteArray& verifier);
