/*
 * Makes the random values that tie a sign-in's redirect and token exchange to the request that
 * began it. The challenge is derived from the verifier, so the verifier is drawn first.
 */
#include "pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray randomBase64Url(qsizetype bytes) {
    std::array<quint32, 12> words{};
    // Rounds up to whole 32-bit words: 16 bytes take 4 and 48 take all 12, so 48 is the most that
    // can be asked for.
    const qsizetype count = (bytes + 3) / 4;
    QRandomGenerator::system()->fillRange(words.data(), count);
    const QByteArray raw(reinterpret_cast<const char*>(words.data()), bytes);
    words.fill(0);
    return raw.toBase64(kBase64Url);
}

}  // namespace

QByteArray pkceChallenge(const QByteArray& verifier) {
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

PkceValues makePkceValues() {
    PkceValues values;
    values.verifier = randomBase64Url(48);
    values.challenge = pkceChallenge(values.verifier);
    values.state = randomBase64Url(16);
    return values;
}
