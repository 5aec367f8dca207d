#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Which addresses the API proxy may send the user's token to. An address must begin with one of
// the bases, byte for byte, and, read as a URL, keep that base's scheme, exact host and port, carry
// no user information and no "." or ".." path segment (written plainly or percent-encoded): the
// text prefix alone would let a path climb out of the API.
struct ApiUrlVerdict {
    enum class Kind { Allowed, NotAllowed, Unreadable };
    Kind kind = Kind::NotAllowed;
    // The address to send, when allowed.
    QUrl url;
    // Why the address cannot be read as a URL, when unreadable.
    QString problem;
};

ApiUrlVerdict checkApiUrl(const QString& text, const QStringList& bases);
