/*
 * Builds the HTTP request for one spoken clip and words the service's refusals. The model and key
 * travel in headers and are checked before anything is built; the text and voice id travel in the
 * JSON body, where escaping makes them harmless to the format.
 */
#include "fish_request.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Long enough for any error message a service writes; the interface cuts further.
constexpr qsizetype kErrorBodyChars = 300;

// Tab is the one control character let through. Characters above 0x7f pass too and are sent as
// UTF-8.
bool isHeaderSafe(const QString& value) {
    return std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f;
    });
}

}  // namespace

Result<FishRequest> buildFishRequest(const QUrl& serviceUrl, const QString& key,
                                     const QString& text, const QString& voiceId,
                                     const QString& model) {
    if (!isHeaderSafe(model))
        return Failure{u"network: el modelo tiene caracteres que no caben en una cabecera HTTP"_s};
    if (!isHeaderSafe(key))
        return Failure{u"network: la API key tiene caracteres que no caben en una cabecera HTTP"_s};

    QUrl url = serviceUrl;
    // One trailing slash is dropped so that the join has no double one: "/base/" and "/base" both
    // give "/base/v1/tts".
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + u"/v1/tts"_s);
    FishRequest built{QNetworkRequest(url), {}};
    built.request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    built.request.setRawHeader("model", model.toUtf8());
    built.request.setRawHeader("Content-Type", "application/json");

    // A JSON object writes its members sorted by name, the order the service is sent.
    QJsonObject body{{u"format"_s, u"mp3"_s}, {u"latency"_s, u"normal"_s}, {u"text"_s, text}};
    if (const QString reference = voiceId.trimmed(); !reference.isEmpty())
        body.insert(u"reference_id"_s, reference);
    built.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return built;
}

QString fishStatusError(int status, const QByteArray& body) {
    // The limit counts UTF-16 units, so the cut can fall inside a surrogate pair; the half left at
    // the end is then dropped, leaving 299.
    QString text = QString::fromUtf8(body).left(kErrorBodyChars);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    // Each control character becomes one space, so line breaks vanish and the length stays within
    // the limit.
    std::replace_if(
        text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; },
        u' ');
    return u"fish_%1: %2"_s.arg(status).arg(text);
}
