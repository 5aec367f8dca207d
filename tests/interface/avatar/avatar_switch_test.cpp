/*
 * Runs a table of avatar switches against real settings and database files in a temporary folder.
 * The steps of a Case are played in order on the same stores, so each one starts from what the
 * earlier ones left. A step earns its XP, makes the settings unwritable if asked, and then
 * switches. An accepted switch reports later through a callback, while a refused one returns its
 * sentence at once and must leave the avatar and the ledger as they were. The stored avatar, the
 * active ledger and its XP are compared after the last step.
 */
#include "avatar/avatar_switch.h"

#include "avatar/avatar_store.h"
#include "companion/local_database.h"
#include "companion/progress.h"
#include "database_rig.h"
#include "manual_clock.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// One switch: to the custom avatar of that name, or to the built-in mascot for none.
struct Step {
    std::optional<QString> to;
    // XP earned by the avatar in use just before.
    qint64 earnBefore = 0;
    // The line the user reads.
    QString told;
    // The store refuses the switch: it is told at once and nothing changes.
    bool refused = false;
    // The settings file cannot be written from this step on.
    bool settingsUnwritable = false;
};

struct Case {
    const char* what;
    QList<Step> steps;
    // At the end: the stored avatar, the ledger's active key (empty: none stored) and the
    // active avatar's XP (none: not checked).
    std::optional<QString> stored;
    QString active;
    std::optional<qint64> xp;
    qsizetype room = SettingsStore::kDefaultRoom;
    bool databaseUnusable = false;
};

// GoogleTest finds this through the namespace of Case, so a failure shows the case's name rather
// than the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

const QString kNoRoom =
    u"No hay espacio para tantas imágenes. Quita algunas poses extra y prueba de nuevo."_s;

// In the first case the built-in mascot earns 250 XP and Luna then earns 40, so the way back
// reports 250 and not 290. In the second, Luna earns 120 before the switch to Sol, and Sol's 30
// must not reach her: "luna" resumes at 120. The lower-case spelling finds the same ledger, yet
// the stored name takes the new spelling.
const Case kCases[] = {
    {"to a custom avatar and back",
     {{u"Luna"_s, 250, u"Listo ✓ Luna tiene 0 XP, así que se ve la etapa 1."_s},
      {std::nullopt, 40, u"Volviste a Chispín, con sus 250 XP."_s}},
     std::nullopt,
     u"fantel"_s,
     250},
    {"twice, each avatar resuming its own XP",
     {{u"Luna"_s, 0, u"Listo ✓ Luna tiene 0 XP, así que se ve la etapa 1."_s},
      {u"Sol"_s, 120, u"Listo ✓ Sol tiene 0 XP, así que se ve la etapa 1."_s},
      {u"luna"_s, 30, u"Listo ✓ luna Nv. 2 tiene 120 XP, así que se ve la etapa 2."_s}},
     u"luna"_s,
     u"avatar:luna"_s,
     120},
    {"to what is already active",
     {{std::nullopt, 250, u"Volviste a Chispín, con sus 250 XP."_s},
      {u"Luna"_s, 0, u"Listo ✓ Luna tiene 0 XP, así que se ve la etapa 1."_s},
      {u"Luna"_s, 30, u"Listo ✓ Luna tiene 30 XP, así que se ve la etapa 1."_s}},
     u"Luna"_s,
     u"avatar:luna"_s,
     30},
    {"an avatar the store has no room for",
     {{u"Luna"_s, 250, kNoRoom, true}},
     std::nullopt,
     {},
     250,
     kRoomLeftByAvatar},
    {"back when the settings cannot be written",
     {{u"Luna"_s, 0, u"Listo ✓ Luna tiene 0 XP, así que se ve la etapa 1."_s},
      {std::nullopt, 30, u"No pude volver a Chispín: los ajustes no se guardaron."_s, true, true}},
     u"Luna"_s,
     u"avatar:luna"_s,
     30},
    {"while the ledger cannot be switched",
     {{u"Luna"_s, 0,
       u"Ahora te acompaña Luna, pero no pude darle su propia XP: sigue sumando a la del "
       u"personaje anterior."_s},
      {std::nullopt, 0,
       u"Volviste a Chispín, pero no pude devolverle su XP: sigue sumando a la del avatar."_s}},
     std::nullopt,
     {},
     std::nullopt,
     SettingsStore::kDefaultRoom,
     true},
};

// GoogleTest builds a new fixture for each case, so no files carry over. The folder outlives the
// stores, which are locals of the test body.
class AvatarSwitchTest : public ::testing::TestWithParam<Case> {
protected:
    // A folder of its own, so that a step can replace it with a file without touching the database
    // beside it.
    QString settingsFolder() const { return m_dir.filePath(u"settings"_s); }

    QTemporaryDir m_dir;
    ManualClock m_clock;
};

CustomAvatar avatarNamed(const QString& name) {
    return {name, true, {{u"fantel"_s, {u"data:image/webp;base64,AAAA"_s, {}, {}, {}}}}, {}};
}

// Each case on fresh settings and database files.
TEST_P(AvatarSwitchTest, StoresTheAvatarMovesTheLedgerAndTellsHowItWent) {
    const Case& c = GetParam();
    QString databasePath = m_dir.filePath(u"asistente.db"_s);
    if (c.databaseUnusable) {
        // Its folder is a file.
        writeFileBytes(m_dir.filePath(u"blocker"_s), "x");
        databasePath = m_dir.filePath(u"blocker/asistente.db"_s);
    }
    // Each object is built on those above it and is destroyed before them.
    SettingsStore settings(settingsFolder() + u"/settings.json"_s, c.room);
    LocalDatabase database(databasePath, m_clock);
    Progress progress(database, settings);
    AvatarSwitch avatarSwitch(settings, progress);

    for (const Step& step : c.steps) {
        SCOPED_TRACE((step.to ? *step.to : u"built-in"_s).toStdString());
        if (step.earnBefore > 0) {
            // The event is in the database before the switch begins, so its XP belongs to the
            // avatar being left.
            const auto earned = answerOf<Nothing>([&](QObject* context, auto answer) {
                database.addXpEvent(u"focus"_s, step.earnBefore, step.earnBefore, context, answer);
            });
            ASSERT_FALSE(earned.isError()) << earned.error().toStdString();
        }
        if (step.settingsUnwritable) {
            // With a plain file where the folder was, settings.json can no longer be created below
            // it. What is read from the settings after this comes from the store's memory, as the
            // file is gone.
            ASSERT_TRUE(QDir(settingsFolder()).removeRecursively());
            writeFileBytes(settingsFolder(), "x");
        }
        // Taken after the XP and the blocked folder, so a refused switch is compared with the
        // state it really met.
        const std::optional<CustomAvatar> storedBefore = loadCustomAvatar(settings);
        const QJsonValue ledgerBefore = settings.readSetting(SettingKeys::xpLedger);

        QStringList told;
        // The callback writes to a local of this pass, so the pass must not end while an answer
        // may still come.
        const AvatarSwitch::Done done = [&told](const QString& status) { told.append(status); };
        const std::optional<QString> refusal =
            step.to ? avatarSwitch.toCustom(avatarNamed(*step.to), done)
                    : avatarSwitch.toBuiltIn(done);
        if (step.refused) {
            EXPECT_EQ(refusal, step.told);
            // Letting the database finish gives a mistaken late report time to arrive; without the
            // wait, the check below could pass too early.
            ASSERT_TRUE(databaseAnsweredAll(database));
            EXPECT_TRUE(told.isEmpty());
            EXPECT_EQ(loadCustomAvatar(settings), storedBefore);
            EXPECT_EQ(settings.readSetting(SettingKeys::xpLedger), ledgerBefore);
            continue;
        }
        EXPECT_EQ(refusal, std::nullopt);
        EXPECT_TRUE(told.isEmpty()) << "told once the ledger work is over";
        ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }));
        // Waits for the remaining work too, so that a second report would make the list longer
        // than the one expected line.
        ASSERT_TRUE(c.databaseUnusable || databaseAnsweredAll(database));
        EXPECT_EQ(told, QStringList{step.told});
        EXPECT_EQ(loadCustomAvatar(settings).has_value(), step.to.has_value());
    }

    const std::optional<CustomAvatar> stored = loadCustomAvatar(settings);
    EXPECT_EQ(stored ? std::optional(stored->name) : std::nullopt, c.stored);
    if (!c.databaseUnusable) {
        // A missing ledger also reads as an empty string, which is how the cases with no stored
        // key pass.
        EXPECT_EQ(settings.readSetting(SettingKeys::xpLedger)[u"active"].toString(), c.active);
    }
    if (c.xp) {
        const auto xp = answerOf<qint64>(
            [&](QObject* context, auto answer) { progress.avatarXp({}, context, answer); });
        ASSERT_FALSE(xp.isError());
        EXPECT_EQ(xp.value(), *c.xp);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, AvatarSwitchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             QString name = QString::fromUtf8(info.param.what);
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name: "to a custom avatar and back" becomes
                             // "to_a_custom_avatar_and_back".
                             name.replace(QRegularExpression(u"[^A-Za-z0-9]"_s), u"_"_s);
                             return name.toStdString();
                         });

}  // namespace
