#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <variant>

class QObject;
class SecretCalls;

// The Google OAuth client the user registered as a desktop application.
struct GoogleClient {
    QString id;
    QString secret;
};

// The client, or why it could not be had: "no_client" when none is stored, else a description of
// what is wrong with the stored record.
using ClientOrError = std::variant<GoogleClient, QString>;

// The stored record: {"id":…,"secret":…}, compact, "id" first.
QByteArray clientRecordJson(const GoogleClient& client);
// Both members required and strings, in any order; other members ignored; a repeated member is an
// error.
ClientOrError parseClientRecord(const QByteArray& json);
// Reads the stored client off the interface's thread; `done` gets it on `context`'s thread.
void loadClient(const SecretCalls& secrets, QObject* context,
                std::function<void(const ClientOrError&)> done);
