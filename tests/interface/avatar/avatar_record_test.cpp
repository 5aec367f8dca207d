/*
 * Checks how a custom avatar is kept in the settings: written and read back whole, taken as absent
 * when its value is unusable, read from an older layout, and refused when too large. The tests
 * save through saveCustomAvatar, or write raw JSON under the same key to reach shapes it would not
 * produce, and then load. Two of them also check posesForStage, which finds images for a stage
 * that has none of its own. Opening a second store on the same path shows what really reached the
 * disk.
 */
#include "avatar/avatar_store.h"
#include "avatar/custom_avatar.h"
#include "avatar/evolution_stages.h"
#include "settings/json_text.h"
#include "settings/settings_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fills the base and the mouth and leaves the other two poses null. The tag is in both, so poses
// made from different tags never compare equal.
StagePoses poses(const QString& tag) {
    return {QStringLiteral("data:image/webp;base64,") + tag, QString(),
            tag + QStringLiteral("-mouth"), QString()};
}

class AvatarRecordTest : public ::testing::Test {
protected:
    // A path rather than a shared store, so that a test can open several stores on one file or
    // give one a size limit.
    QString path() const { return m_dir.filePath(QStringLiteral("settings.json")); }

    QTemporaryDir m_dir;
};

TEST_F(AvatarRecordTest, ASavedAvatarReadsBackWhole) {
    CustomAvatar avatar{QStringLiteral("Luna"), true, {}, {}};
    avatar.stages.insert(QStringLiteral("fantel"), poses(QStringLiteral("a")));
    // These are not data URLs, unlike fantel's base: texts of later stages come back unchanged and
    // unjudged.
    avatar.stages.insert(QStringLiteral("vortel"), {QStringLiteral("b"), QStringLiteral("c"),
                                                    QStringLiteral("d"), QStringLiteral("e")});
    // An empty name is kept as an entry. It may come back as an empty rather than a null string;
    // Qt treats the two as equal.
    avatar.names.insert(QStringLiteral("umbrel"), QString());
    avatar.names.insert(QStringLiteral("nocten"), QStringLiteral("Eclipse"));
    {
        // This store is gone before the next one opens the file, so the avatar below is read from
        // disk and not from memory.
        SettingsStore settings(path());
        ASSERT_TRUE(saveCustomAvatar(settings, avatar));
    }
    const SettingsStore settings(path());
    EXPECT_EQ(loadCustomAvatar(settings), avatar);
}

TEST_F(AvatarRecordTest, NullAbsentAndOddValuesMeanNoAvatar) {
    SettingsStore settings(path());
    // Nothing has been written yet, which is the absent case.
    EXPECT_EQ(loadCustomAvatar(settings), std::nullopt);
    // Only the base differs between the records built here, so a refusal is down to the base and
    // not to the surrounding shape.
    const auto withFirstBase = [](QJsonValue base) {
        return QJsonObject{
            {QStringLiteral("name"), QStringLiteral("Luna")},
            {QStringLiteral("stages"),
             QJsonObject{{QStringLiteral("fantel"), QJsonObject{{QStringLiteral("base"), base}}}}}};
    };
    // Objects too, when they hold no first-stage image to draw the character from.
    const QJsonValue stored[] = {QJsonValue::Null,
                                 5,
                                 QStringLiteral("Luna"),
                                 QJsonArray{},
                                 QJsonObject{},
                                 QJsonObject{{QStringLiteral("stages"), QJsonObject{}}},
                                 withFirstBase(QString()),
                                 withFirstBase(QStringLiteral("not an image")),
                                 withFirstBase(7)};
    for (const QJsonValue& value : stored) {
        ASSERT_TRUE(settings.writeSetting(SettingKeys::customAvatar, value));
        EXPECT_EQ(loadCustomAvatar(settings), std::nullopt) << toJsonText(value).toStdString();
    }
}

TEST_F(AvatarRecordTest, TheOlderShapeIsAOneStageAvatarAndIsNotRewrittenByReading) {
    SettingsStore settings(path());
    // This layout has its poses at the top level, with no stages and no names.
    const QJsonObject older{
        {QStringLiteral("name"), QStringLiteral("Viejo")},
        {QStringLiteral("outline"), true},
        {QStringLiteral("poses"),
         QJsonObject{{QStringLiteral("base"), QStringLiteral("data:image/png;base64,b")},
                     {QStringLiteral("blink"), QStringLiteral("data:k")}}}};
    ASSERT_TRUE(settings.writeSetting(SettingKeys::customAvatar, older));

    const std::optional<CustomAvatar> avatar = loadCustomAvatar(settings);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->name, QStringLiteral("Viejo"));
    EXPECT_TRUE(avatar->outline);
    EXPECT_TRUE(avatar->names.isEmpty());
    const StagePoses first{
        QStringLiteral("data:image/png;base64,b"), QStringLiteral("data:k"), {}, {}};
    // The poses are filed under fantel, the first stage, from which the later ones borrow.
    EXPECT_EQ(avatar->stages, (QMap<QString, StagePoses>{{QStringLiteral("fantel"), first}}));
    for (QStringView stage : kEvolutionStageKeys)
        EXPECT_EQ(posesForStage(*avatar, stage), first) << stage.toString().toStdString();

    // Loading converts in memory only; the stored value is still the old layout.
    EXPECT_EQ(settings.readSetting(SettingKeys::customAvatar), older);
}

TEST_F(AvatarRecordTest, AStageWithoutImagesBorrowsThoseOfTheNearestEarlierStage) {
    CustomAvatar avatar{QStringLiteral("Luna"), false, {}, {}};
    avatar.stages.insert(QStringLiteral("fantel"), poses(QStringLiteral("1")));
    avatar.stages.insert(QStringLiteral("nocten"), poses(QStringLiteral("3")));
    // Poses without a base are no images.
    avatar.stages.insert(QStringLiteral("vortel"), {QString(), QStringLiteral("data:4"), {}, {}});

    // Colosel looks back past vortel, whose lone blink does not count, and takes nocten's images.
    // Poses are borrowed as a set: vortel gets nocten's without keeping its own blink. An unknown
    // stage gets nothing.
    const std::pair<QStringView, StagePoses> cases[] = {
        {u"fantel", poses(QStringLiteral("1"))},  {u"umbrel", poses(QStringLiteral("1"))},
        {u"nocten", poses(QStringLiteral("3"))},  {u"vortel", poses(QStringLiteral("3"))},
        {u"colosel", poses(QStringLiteral("3"))}, {u"otro", StagePoses()},
    };
    for (const auto& [stage, expected] : cases)
        EXPECT_EQ(posesForStage(avatar, stage), expected) << stage.toString().toStdString();
    // With no earlier stage to borrow from, the result is empty poses and not a failure.
    EXPECT_EQ(posesForStage(CustomAvatar(), u"nocten"), StagePoses());
}

TEST_F(AvatarRecordTest, ARefusedSaveIsReportedAndThePreviousAvatarStays) {
    // The limit leaves 2000 above kRoomLeftByAvatar: enough for the small avatar, too little for
    // the one made 3000 characters longer below.
    constexpr qsizetype kRoom = kRoomLeftByAvatar + 2000;
    SettingsStore settings(path(), kRoom);
    CustomAvatar small{QStringLiteral("Luna"), false, {}, {}};
    small.stages.insert(QStringLiteral("fantel"), poses(QStringLiteral("small")));
    ASSERT_TRUE(saveCustomAvatar(settings, small));

    CustomAvatar large = small;
    // The name changes as well, so a save that went through in part would show in the comparisons.
    large.name = QStringLiteral("Sol");
    large.stages[QStringLiteral("fantel")].base += QString(3000, u'A');
    EXPECT_FALSE(saveCustomAvatar(settings, large));
    EXPECT_EQ(loadCustomAvatar(settings), small);
    // A fresh store on the same file shows that the refused save changed neither memory nor disk.
    EXPECT_EQ(loadCustomAvatar(SettingsStore(path(), kRoom)), small);

    // Going back to the built-in mascot always fits.
    EXPECT_TRUE(saveCustomAvatar(settings, std::nullopt));
    EXPECT_EQ(loadCustomAvatar(settings), std::nullopt);
    // Removing the avatar leaves JSON null as the setting's value, which loads as no avatar.
    EXPECT_EQ(settings.readSetting(SettingKeys::customAvatar), QJsonValue::Null);
}

}  // namespace
