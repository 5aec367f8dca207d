/*
 * Converts the OAuth client to its stored JSON record and back, and loads it from the credential
 * store. Reading is strict: a text that is not valid JSON, not an object, or lacks a usable member
 * ends as a failure with a description in Spanish. The checks run in a fixed order, since the scan
 * for repeated names works on the raw bytes and relies on Qt having accepted them first.
 */
#include "google_client.h"

#include "secret_calls.h"
#include "secret_entries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

Failure unreadable(const QString& why) {
    return {u"El cliente de Google guardado no se puede leer: "_s + why};
}

// The decoded text of the JSON string starting at `begin` (its opening quote); `end` is left past
// the closing quote.
QString jsonString(const QByteArray& json, qsizetype begin, qsizetype& end) {
    // A backslash takes the byte after it along, so the escaped quote in "a\"b" does not end the
    // string. The text must already be valid JSON: with no closing quote, `end` would be left
    // beyond the last byte.
    end = begin + 1;
    while (end < json.size() && json[end] != '"')
        end += json[end] == '\\' ? 2 : 1;
    ++end;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + json.mid(begin, end - begin) + ']');
    return wrapped.array().first().toString();
}

// The first member name that the outermost object of a valid JSON text repeats. Qt's reader keeps
// one of two equal members silently, so the text is scanned for them.
std::optional<QString> repeatedMember(const QByteArray& json) {
    QSet<QString> names;
    int depth = 0;
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            qsizetype end = i;
            const QString text = jsonString(json, i, end);
            qsizetype next = end;
            while (next < json.size() && QChar::isSpace(uchar(json[next])))
                ++next;
            // A colon after the string marks a name, not a value, and depth 1 limits the search to
            // the outermost object: {"id":"x","a":{"id":"y"}} repeats nothing.
            if (depth == 1 && next < json.size() && json[next] == ':') {
                if (names.contains(text))
                    return text;
                names.insert(text);
            }
            // Jumping past the whole string keeps braces and brackets inside it from changing
            // `depth`.
            i = end;
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        ++i;
    }
    return std::nullopt;
}

}  // namespace

QByteArray clientRecordJson(const GoogleClient& client) {
    QJsonObject id{{u"id"_s, client.id}};
    QByteArray json = QJsonDocument(id).toJson(QJsonDocument::Compact);
    json.chop(1);  // the object goes on after "id"
    // The array lets Qt do the escaping, and `mid` then strips its brackets: ["s"] is 5 bytes, and
    // the 3 from index 1 are "s" with its quotes.
    const QJsonDocument secret(QJsonArray{client.secret});
    const QByteArray secretText = secret.toJson(QJsonDocument::Compact);
    return json + ",\"secret\":" + secretText.mid(1, secretText.size() - 2) + '}';
}

Result<GoogleClient> parseClientRecord(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(
            u"no es JSON válido (%1, posición %2)."_s.arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return unreadable(u"no es un objeto JSON."_s);
    if (const std::optional<QString> repeated = repeatedMember(json))
        return unreadable(u"el miembro \"%1\" está repetido."_s.arg(*repeated));
    const QJsonObject record = document.object();
    GoogleClient client;
    // A null or a number counts as present but not a text. An empty string passes, so callers can
    // receive an empty id or secret.
    for (const auto& [name, field] :
         {std::pair{u"id"_s, &client.id}, std::pair{u"secret"_s, &client.secret}}) {
        const auto member = record.constFind(name);
        if (member == record.constEnd())
            return unreadable(u"falta el miembro \"%1\"."_s.arg(name));
        if (!member->isString())
            return unreadable(u"el miembro \"%1\" no es un texto."_s.arg(name));
        *field = member->toString();
    }
    return client;
}

void loadClient(const SecretCalls& secrets, QObject* context,
                std::function<void(const Result<GoogleClient>&)> done) {
    secrets.read(SecretEntries::kGoogleClient, context,
                 [done = std::move(done)](const std::optional<QString>& stored) {
                     // A read that failed or timed out also arrives here as nothing stored, so
                     // "no_client" does not prove that the entry is missing.
                     if (!stored)
                         done(Failure{u"no_client"_s});
                     else
                         done(parseClientRecord(stored->toUtf8()));
                 });
}
