#include "google_endpoints.h"

#include "bridge_logging.h"

using namespace Qt::StringLiterals;

namespace {

QString overridden(const char* variable, const QString& fallback, bool isBase) {
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return fallback;
    const QUrl url(value, QUrl::StrictMode);
    if (!isAcceptableEndpoint(url) || (isBase && !value.endsWith(u'/'))) {
        qCWarning(lcBridge) << "ignoring" << variable << "- not an https URL or loopback http";
        return fallback;
    }
    return value;
}

}  // namespace

bool isAcceptableEndpoint(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    return url.scheme() == u"http"_s && (url.host() == u"127.0.0.1"_s || url.host() == u"::1"_s);
}

GoogleEndpoints GoogleEndpoints::google() {
    return {QUrl(u"https://accounts.google.com/o/oauth2/v2/auth"_s),
            QUrl(u"https://oauth2.googleapis.com/token"_s),
            QUrl(u"https://oauth2.googleapis.com/revoke"_s),
            u"https://www.googleapis.com/calendar/v3/"_s,
            u"https://tasks.googleapis.com/tasks/v1/"_s};
}

GoogleEndpoints GoogleEndpoints::fromEnvironment() {
    const GoogleEndpoints real = google();
    return {QUrl(overridden("CHISPIN_GOOGLE_AUTH_URL", real.authorization.toString(), false)),
            QUrl(overridden("CHISPIN_GOOGLE_TOKEN_URL", real.token.toString(), false)),
            QUrl(overridden("CHISPIN_GOOGLE_REVOKE_URL", real.revocation.toString(), false)),
            overridden("CHISPIN_GOOGLE_CALENDAR_BASE", real.calendarBase, true),
            overridden("CHISPIN_GOOGLE_TASKS_BASE", real.tasksBase, true)};
}
