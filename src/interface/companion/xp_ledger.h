#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

// The key of the built-in mascot in the XP ledger.
inline constexpr QStringView kBuiltInAvatarKey = u"fantel";

// The ledger key of an avatar called `name`: "avatar:" and the name trimmed and in lower case, or
// the built-in mascot's key for a blank name.
QString avatarKey(const QString& name);

// How the XP of all events is split between the avatars the user has used. The active avatar
// owns every XP above `baseline`; the others keep what they had when they were left.
struct XpLedger {
    QString active;
    qint64 baseline = 0;
    // Avatar key → XP frozen when that avatar was left.
    QMap<QString, qint64> earned;

    friend bool operator==(const XpLedger&, const XpLedger&) = default;
};

QJsonObject toJson(const XpLedger& ledger);
// The ledger stored as `value`, or none when it is not a record. Fields of the wrong type read as
// their defaults (`active` as `activeFallback`) and negative XP as 0, so one bad field costs only
// itself.
std::optional<XpLedger> xpLedgerFromJson(const QJsonValue& value, const QString& activeFallback);

// The XP of avatar `key` (the active one when none) when all events add up to `total`.
qint64 avatarXp(const XpLedger& ledger, qint64 total, const std::optional<QString>& key = {});

// The ledger once avatar `key` becomes the active one at `total`: the avatar left keeps its XP
// and the one taken resumes at the XP it had.
XpLedger switchedLedger(const XpLedger& ledger, qint64 total, const QString& key);
