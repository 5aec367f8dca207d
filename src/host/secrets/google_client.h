#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;
class SecretCalls;

// The Google OAuth client the user registered as a desktop application.
struct GoogleClient {
    QString id;
    QString secret;
};

// The stored record: {"id":…,"secret":…}, compact, "id" first.
QByteArray clientRecordJson(const GoogleClient& client);
// Both members required and strings, in any order; other members ignored; a repeated member is an
// error, described.
Result<GoogleClient> parseClientRecord(const QByteArray& json);
// Reads the stored client off the interface's thread; `done` gets it on `context`'s thread, or
// the failure "no_client" when none is stored.
void loadClient(const SecretCalls& secrets, QObject* context,
                std::function<void(const Result<GoogleClient>&)> done);
