/*
 * Supplies the addresses of Google's sign-in and APIs, either the fixed set or one where each
 * address can be overridden by an environment variable.
 */
#include "google_endpoints.h"

#include "service_address.h"

using namespace Qt::StringLiterals;

GoogleEndpoints GoogleEndpoints::google() {
    // The values follow the order of the struct's fields; swapping two of the same type would
    // still compile.
    return {QUrl(u"https://accounts.google.com/o/oauth2/v2/auth"_s),
            QUrl(u"https://oauth2.googleapis.com/token"_s),
            QUrl(u"https://oauth2.googleapis.com/revoke"_s),
            u"https://www.googleapis.com/calendar/v3/"_s,
            u"https://tasks.googleapis.com/tasks/v1/"_s};
}

GoogleEndpoints GoogleEndpoints::fromEnvironment() {
    // Each fixed address is handed to serviceAddress beside the name of its variable.
    const GoogleEndpoints real = google();
    return {QUrl(serviceAddress("CHISPIN_GOOGLE_AUTH_URL", real.authorization.toString())),
            QUrl(serviceAddress("CHISPIN_GOOGLE_TOKEN_URL", real.token.toString())),
            QUrl(serviceAddress("CHISPIN_GOOGLE_REVOKE_URL", real.revocation.toString())),
            serviceAddress("CHISPIN_GOOGLE_CALENDAR_BASE", real.calendarBase, true),
            serviceAddress("CHISPIN_GOOGLE_TASKS_BASE", real.tasksBase, true)};
}
