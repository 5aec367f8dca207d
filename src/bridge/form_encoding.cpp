/*
 * Writes and reads form-encoded text, treating names and values alike.
 */
#include "form_encoding.h"

#include <QUrl>

namespace {

QByteArray encodePart(const QString& text) {
    // Spaces are left out of the percent-encoding and then become "+", while a real "+" is already
    // "%2B": "a b+c" gives "a+b%2Bc".
    QByteArray encoded = QUrl::toPercentEncoding(text, " ");
    encoded.replace(' ', '+');
    return encoded;
}

QString decodePart(QByteArray part) {
    // Must come before the percent-decoding, or a decoded "%2B" would turn into a space.
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

}  // namespace

QByteArray formEncode(const FormFields& fields) {
    QByteArray encoded;
    for (const auto& [name, value] : fields) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += encodePart(name) + '=' + encodePart(value);
    }
    return encoded;
}

QHash<QString, QString> formDecode(const QByteArray& encoded) {
    QHash<QString, QString> pairs;
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" splits, so "a=b=c" gives "a" the value "b=c".
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            pairs.insert(decodePart(pair), QString());
        else
            pairs.insert(decodePart(pair.left(equals)), decodePart(pair.mid(equals + 1)));
    }
    return pairs;
}
