/*
 * Chooses between a built-in service address and an environment override, parsing the override
 * strictly before its scheme and host are checked; a refused value costs a warning, not a failure.
 */
#include "service_address.h"

#include "bridge_logging.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

bool isAcceptableServiceUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    // QUrl gives an IPv6 host without brackets, so "[::1]" matches here; "localhost" does not.
    return url.scheme() == u"http"_s && (url.host() == u"127.0.0.1"_s || url.host() == u"::1"_s);
}

}  // namespace

QString serviceAddress(const char* variable, const QString& real, bool isBase) {
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return real;
    if (!isAcceptableServiceUrl(QUrl(value, QUrl::StrictMode)) ||
        (isBase && !value.endsWith(u'/'))) {
        qCWarning(lcBridge) << "ignoring" << variable << "- not an https URL or loopback http";
        return real;
    }
    return value;
}
