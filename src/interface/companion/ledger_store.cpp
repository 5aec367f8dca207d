/*
 * Loads and stores the XP ledger, making a first one when no usable record exists. The avatar in
 * use decides how the ledger is read and which shape a new one takes.
 */
#include "ledger_store.h"

#include "avatar/avatar_store.h"
#include "interface_logging.h"
#include "settings/settings_store.h"

namespace {

// The key of the avatar shown now: the custom avatar's when one is in use.
QString keyInUse(const SettingsStore& settings) {
    const std::optional<CustomAvatar> avatar = loadCustomAvatar(settings);
    return avatar ? avatarKey(avatar->name) : kBuiltInAvatarKey.toString();
}

std::optional<XpLedger> storedLedger(const SettingsStore& settings) {
    const QJsonValue stored = settings.readSetting(SettingKeys::xpLedger);
    std::optional<XpLedger> ledger = xpLedgerFromJson(stored, keyInUse(settings));
    // Null means that nothing was stored yet, which is normal and gets no warning.
    if (!ledger && !stored.isNull())
        qCWarning(lcSettings) << "the stored XP ledger is not a record; it counts as none";
    return ledger;
}

}  // namespace

XpLedger loadLedger(SettingsStore& settings, qint64 total) {
    if (std::optional<XpLedger> ledger = storedLedger(settings))
        return *ledger;
    const QString active = keyInUse(settings);
    XpLedger created{active, 0, {}};
    // With a custom avatar and a total of 120, both the second field and the built-in mascot's
    // entry become 120.
    if (active != kBuiltInAvatarKey)
        created = {active, total, {{kBuiltInAvatarKey.toString(), total}}};
    // The ledger is returned even if this write is refused; the next load then makes one again
    // from its own `total`.
    storeLedger(settings, created);
    return created;
}

bool storeLedger(SettingsStore& settings, const XpLedger& ledger) {
    return settings.writeSetting(SettingKeys::xpLedger, toJson(ledger));
}

bool isNewAvatar(const SettingsStore& settings, const QString& key) {
    const std::optional<XpLedger> ledger = storedLedger(settings);
    // Without a stored ledger the answer is false for every key.
    return ledger && key != ledger->active && !ledger->earned.contains(key);
}
