#pragma once

#include <QString>

// Addresses of the remote services the program sends credentials to. Tests point them at local
// fakes through the environment; such an override must not carry a token or a key off the machine
// in the clear.

// The address in the environment variable `variable` when it is set and is https, or plain http on
// 127.0.0.1 or ::1 (for a base, also ending in "/"); otherwise `real`, with a warning when a set
// value was refused.
QString serviceAddress(const char* variable, const QString& real, bool isBase = false);
