#pragma once

#include <QString>
#include <QUrl>

// Addresses of the remote services the program sends credentials to. Tests point them at local
// fakes through the environment; such an override must not carry a token or a key off the machine
// in the clear.

// Whether `url` may stand for such a service: https, or plain http on 127.0.0.1 or ::1.
bool isAcceptableServiceUrl(const QUrl& url);

// The address in the environment variable `variable` when it is set and acceptable (for a base,
// also ending in "/"); otherwise `real`, with a warning when a set value was refused.
QString serviceAddress(const char* variable, const QString& real, bool isBase = false);
