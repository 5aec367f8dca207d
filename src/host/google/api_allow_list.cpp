#include "api_allow_list.h"

using namespace Qt::StringLiterals;

namespace {

bool hasDotSegment(const QUrl& url) {
    // Qt decodes "%2e" to "." when it reads an address, so the encoded path shows both spellings
    // as plain dots; "%2F" stays encoded and keeps a segment whole.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    for (const QString& segment : segments) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(segment.toUtf8());
        if (decoded == "." || decoded == "..")
            return true;
    }
    return false;
}

bool keepsBase(const QUrl& url, const QUrl& base) {
    return url.scheme() == base.scheme() && url.host() == base.host() &&
           url.port() == base.port() && url.userInfo().isEmpty() && !hasDotSegment(url);
}

}  // namespace

ApiUrlVerdict checkApiUrl(const QString& text, const QStringList& bases) {
    for (const QString& base : bases) {
        if (base.isEmpty() || !text.startsWith(base))
            continue;
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return {ApiUrlVerdict::Kind::Unreadable, {}, url.errorString()};
        if (!keepsBase(url, QUrl(base)))
            return {};
        return {ApiUrlVerdict::Kind::Allowed, url, {}};
    }
    return {};
}
