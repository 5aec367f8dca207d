/*
 * Splits one running XP total between avatars. The active avatar's share is not stored but derived
 * as the total minus the baseline, so new XP reaches it without a change to the ledger; the ledger
 * changes when the avatar is switched. The JSON functions turn it into a record and back, dropping
 * figures that are not numbers.
 */
#include "xp_ledger.h"

#include <algorithm>

namespace {

// The largest integer a JSON number holds exactly.
constexpr double kLargestExactXp = 9007199254740992.0;

// A stored XP figure: a number rounded to a whole one and at least 0; none for anything else.
std::optional<qint64> storedXp(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // Clamped before rounding, so the result fits a qint64: -5 gives 0 and 12.6 gives 13.
    return qRound64(std::clamp(value.toDouble(), 0.0, kLargestExactXp));
}

}  // namespace

QString avatarKey(const QString& name) {
    const QString trimmed = name.trimmed();
    // The prefix keeps an avatar named like the built-in key apart from the built-in mascot.
    return trimmed.isEmpty() ? kBuiltInAvatarKey.toString()
                             : QStringLiteral("avatar:") + trimmed.toLower();
}

QJsonObject toJson(const XpLedger& ledger) {
    QJsonObject earned;
    for (auto it = ledger.earned.begin(); it != ledger.earned.end(); ++it)
        earned.insert(it.key(), *it);
    return {{QStringLiteral("active"), ledger.active},
            {QStringLiteral("baseline"), ledger.baseline},
            {QStringLiteral("earned"), earned}};
}

std::optional<XpLedger> xpLedgerFromJson(const QJsonValue& value, const QString& activeFallback) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    XpLedger ledger;
    const QString active = object.value(u"active").toString();
    ledger.active = active.trimmed().isEmpty() ? activeFallback : active;
    ledger.baseline = storedXp(object.value(u"baseline")).value_or(0);
    const QJsonObject earned = object.value(u"earned").toObject();
    for (auto it = earned.begin(); it != earned.end(); ++it) {
        // A skipped entry later reads as 0 XP in avatarXp.
        if (const std::optional<qint64> xp = storedXp(*it))
            ledger.earned.insert(it.key(), *xp);
    }
    return ledger;
}

qint64 avatarXp(const XpLedger& ledger, qint64 total, const std::optional<QString>& key) {
    if (!key || *key == ledger.active)
        return std::max<qint64>(0, total - ledger.baseline);
    return ledger.earned.value(*key, 0);
}

XpLedger switchedLedger(const XpLedger& ledger, qint64 total, const QString& key) {
    if (ledger.active == key)
        return ledger;
    QMap<QString, qint64> earned = ledger.earned;
    earned.insert(ledger.active, avatarXp(ledger, total));
    // Taken out of the map because the active avatar's XP comes from the baseline; a new avatar
    // gives 0. With a total of 500, a baseline of 200 and 120 frozen for the new avatar, the one
    // left keeps 300 and the baseline becomes 380, so the new one resumes at 120.
    const qint64 resumed = earned.take(key);
    return {key, std::max<qint64>(0, total - resumed), earned};
}
