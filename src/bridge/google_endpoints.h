#pragma once

#include <QString>
#include <QUrl>

// Where Google is: the OAuth endpoints the host signs in and refreshes with, and the bases of the
// two read-only APIs, which the host's allow-list admits and the interface builds its requests on.
// Tests point any of them at a local server through the environment:
// CHISPIN_GOOGLE_AUTH_URL, CHISPIN_GOOGLE_TOKEN_URL, CHISPIN_GOOGLE_REVOKE_URL,
// CHISPIN_GOOGLE_CALENDAR_BASE, CHISPIN_GOOGLE_TASKS_BASE. An override is taken only when it is
// https, or plain http on the loopback address (service_address.h); the bases must end in "/".
struct GoogleEndpoints {
    QUrl authorization;
    QUrl token;
    QUrl revocation;
    QString calendarBase;
    QString tasksBase;

    static GoogleEndpoints google();
    static GoogleEndpoints fromEnvironment();
};
