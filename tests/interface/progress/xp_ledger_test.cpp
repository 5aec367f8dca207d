/*
 * Covers how avatar names become ledger keys, how a stored ledger is read back whatever its
 * contents, and when an avatar counts as new. The store tests write raw JSON text into a settings
 * file and load it through `SettingsStore`, so damaged values take the same path as good ones.
 * They then look at the store again to see whether reading changed it.
 */
#include "companion/ledger_store.h"
#include "printers.h"
#include "settings/settings_store.h"
#include "stored_settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kLuna = u"avatar:luna"_s;
const QString kCustomAvatarLuna =
    uR"({"name": "Luna", "stages": {"fantel": {"base": "data:image/webp;base64,UklGRg=="}}})"_s;

// Only the ends of a name are trimmed, so the space inside "Luna Llena" stays in the key.
// Lower-casing must handle letters beyond ASCII, and a name of nothing but white space counts as
// no name.
TEST(AvatarKeyTest, TrimmedLowerCaseNameOrTheBuiltInMascot) {
    const struct {
        QString name;
        QString key;
    } cases[] = {
        {u"Luna"_s, kLuna},
        {u"  Luna Llena \t"_s, u"avatar:luna llena"_s},
        {u"ÑANDÚ"_s, u"avatar:ñandú"_s},
        {u""_s, u"fantel"_s},
        {u" \t\n "_s, u"fantel"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(avatarKey(c.name), c.key) << c.name.toStdString();
}

// A store read from a file holding exactly `texts`: key → the stored JSON text.
class LedgerStoreTest : public ::testing::Test {
protected:
    SettingsStore& storeWith(const QJsonObject& texts) { return m_stored.with(texts); }

    StoredSettings m_stored;
};

// Whatever is stored under the ledger's key, reading it neither fails nor costs the other
// settings. A value that is not a record is made again from the total and stored; a record keeps
// its good fields, and its bad ones read as their defaults without being written back.
TEST_F(LedgerStoreTest, StoredLedgersOfTheWrongTypeReadAsDefaultsFieldByField) {
    // The total matters only where the ledger is made anew: the mascot gets `baseline` 0 and so
    // all 250 XP, while a custom avatar in use gets `baseline` 250, starts at 0 and leaves 250 to
    // `fantel`. In the records that are kept, an unusable `active` falls back to the avatar in
    // use. A `baseline` that is no number or is negative reads as 0, 12.6 rounds to 13, and 1e300
    // is held at 2^53, up to which a JSON double is exact for whole numbers. Entries in `earned`
    // that are not numbers are dropped, and -3 becomes 0.
    constexpr qint64 total = 250;
    const XpLedger madeForMascot{u"fantel"_s, 0, {}};
    const struct {
        const char* stored;
        bool customAvatar;
        XpLedger read;
        bool storedAgain;
    } cases[] = {
        {R"([1, 2, 3])", false, madeForMascot, true},
        {R"("fantel")", false, madeForMascot, true},
        {R"(42)", false, madeForMascot, true},
        {R"({"active": "fantel", "basel)", false, madeForMascot, true},
        {R"([{"active": "avatar:luna"}])", true, {kLuna, total, {{u"fantel"_s, total}}}, true},
        {R"({"active": "fantel", "baseline": -50, "earned": {}})",
         false,
         {u"fantel"_s, 0, {}},
         false},
        {R"({"active": "avatar:luna", "baseline": "120", "earned": {"fantel": 120}})",
         false,
         {kLuna, 0, {{u"fantel"_s, 120}}},
         false},
        {R"({"active": 5, "baseline": 100, "earned": ["fantel", 100]})",
         true,
         {kLuna, 100, {}},
         false},
        {R"({"active": "  ", "baseline": 1e300, "earned": null})",
         false,
         {u"fantel"_s, 9007199254740992, {}},
         false},
        {R"({"active": "avatar:sol", "baseline": 12.6,
             "earned": {"fantel": "250", "avatar:mar": -3, "avatar:luna": 7, "x": null}})",
         false,
         {u"avatar:sol"_s, 13, {{u"avatar:mar"_s, 0}, {kLuna, 7}}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each setting is itself JSON text held in a string, which is why the name carries its own
        // quotes.
        QJsonObject texts{{u"xpLedger"_s, QString::fromUtf8(c.stored)},
                          {u"userName"_s, uR"("Ana")"_s}};
        if (c.customAvatar)
            texts.insert(u"customAvatar"_s, kCustomAvatarLuna);
        SettingsStore& store = storeWith(texts);

        EXPECT_EQ(loadLedger(store, total), c.read);
        const QJsonValue nowStored = store.readSetting(SettingKeys::xpLedger);
        if (c.storedAgain)
            EXPECT_EQ(nowStored, toJson(c.read));
        else
            EXPECT_EQ(nowStored, QJsonValue(QJsonDocument::fromJson(c.stored).object()))
                << "a repaired record is not written back";
        EXPECT_EQ(store.readSetting(SettingKeys::userName), u"Ana"_s);
        EXPECT_EQ(store.readSetting(SettingKeys::customAvatar).isObject(), c.customAvatar);
    }
}

// What counts is whether the key is present, not the amount: `fantel` has an entry of 0 XP and is
// not new. The avatar in use has no entry, so it must be recognised by `active`. Without a usable
// ledger no avatar is new.
TEST_F(LedgerStoreTest, AnAvatarIsNewOnlyWhenALedgerIsStoredAndNeverGaveItXp) {
    const QString ledger =
        uR"({"active": "avatar:luna", "baseline": 40, "earned": {"fantel": 0}})"_s;
    const struct {
        const char* what;
        QString stored;
        QString key;
        bool isNew;
    } cases[] = {
        {"no ledger yet", QString(), u"avatar:sol"_s, false},
        {"a ledger that is not a record", u"[1]"_s, u"avatar:sol"_s, false},
        {"the active avatar", ledger, kLuna, false},
        {"an avatar with an entry, even of 0 XP", ledger, u"fantel"_s, false},
        {"an avatar never used", ledger, u"avatar:sol"_s, true},
    };
    for (const auto& c : cases) {
        // A null `QString` stands for no stored ledger at all, which differs from a ledger whose
        // text is damaged.
        SettingsStore& store =
            storeWith(c.stored.isNull() ? QJsonObject() : QJsonObject{{u"xpLedger"_s, c.stored}});
        EXPECT_EQ(isNewAvatar(store, c.key), c.isNew) << c.what;
    }
}

}  // namespace
