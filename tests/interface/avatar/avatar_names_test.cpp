/*
 * Checks the order of the evolution stages and the name shown for each, for the built-in mascot
 * and for a custom avatar. The fixture keeps a settings store in a temporary directory; tests
 * write names or an avatar to it and then ask for the names of all stages in one list. Names are
 * looked up at the time of asking, so a write shows in the next call.
 */
#include "avatar/avatar_store.h"
#include "avatar/display_names.h"
#include "avatar/evolution_stages.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The directory is declared before the store because the store's path is made from it; it is also
// destroyed after the store.
class AvatarNamesTest : public ::testing::Test {
protected:
    // Names of stages 1 to 5, as given by `name`.
    template <typename Name>
    QStringList namesOfAllStages(Name name) const {
        QStringList names;
        // One name per key, so comparing with a full list also checks the number and order of the
        // stages.
        for (QStringView stage : kEvolutionStageKeys)
            names.append(name(stage));
        return names;
    }

    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(QStringLiteral("settings.json"))};
};

TEST(Stages, NumbersAndSuccessorsFollowTheOrderOfEvolution) {
    EXPECT_EQ(evolutionStageNumber(u"fantel"), 1);
    EXPECT_EQ(evolutionStageNumber(u"colosel"), 5);
    // Keys are matched by case. An unknown key gives 0, which no real stage has since numbering
    // starts at 1.
    EXPECT_EQ(evolutionStageNumber(u"Fantel"), 0);
    EXPECT_EQ(nextEvolutionStage(u"fantel"), QStringLiteral("umbrel"));
    EXPECT_EQ(nextEvolutionStage(u"vortel"), QStringLiteral("colosel"));
    // The last stage and an unknown key give the same answer, so a caller cannot tell them apart
    // by it.
    EXPECT_EQ(nextEvolutionStage(u"colosel"), std::nullopt);
    EXPECT_EQ(nextEvolutionStage(u"otro"), std::nullopt);
}

TEST_F(AvatarNamesTest, BuiltInStagesUseTheUsersNamesWhereGivenAndTheDefaultsElsewhere) {
    // Asks the settings on each call, so the same lambda serves before and after the names are
    // written.
    const auto names = [this](QStringView stage) { return displayName(m_settings, stage); };
    EXPECT_EQ(namesOfAllStages(names),
              (QStringList{QStringLiteral("Chispín"), QStringLiteral("Chispardo"),
                           QStringLiteral("Zorrama"), QStringLiteral("Robledo"),
                           QStringLiteral("Cometón")}));

    // Blank names count as none; others are trimmed.
    writeBaseNames(m_settings, {{QStringLiteral("umbrel"), QStringLiteral(" Chispi ")},
                                {QStringLiteral("fantel"), QStringLiteral("   ")},
                                {QStringLiteral("nocten"), QString()}});
    EXPECT_EQ(
        namesOfAllStages(names),
        (QStringList{QStringLiteral("Chispín"), QStringLiteral("Chispi"), QStringLiteral("Zorrama"),
                     QStringLiteral("Robledo"), QStringLiteral("Cometón")}));
    EXPECT_EQ(customStageName(m_settings, u"umbrel"), QStringLiteral("Chispi"));
    EXPECT_EQ(customStageName(m_settings, u"fantel"), std::nullopt);
    // The stored text keeps its spaces; trimming happens when a name is asked for, not when it is
    // written.
    EXPECT_EQ(readBaseNames(m_settings).value(QStringLiteral("umbrel")),
              QStringLiteral(" Chispi "));
}

TEST_F(AvatarNamesTest, ACustomAvatarIsNamedAfterItselfAndItsOwnStageNames) {
    CustomAvatar luna{QStringLiteral("Luna"), false, {}, {}};
    // The avatar needs a base image for its first stage, or loading it would give no avatar at
    // all.
    luna.stages.insert(QStringLiteral("fantel"),
                       {QStringLiteral("data:image/webp;base64,x"), {}, {}, {}});
    luna.names.insert(QStringLiteral("nocten"), QStringLiteral("Eclipse"));
    // A blank name falls back like a missing one: vortel, stage 4, becomes "Luna Nv. 4". The first
    // stage falls back to the bare avatar name, without a number.
    luna.names.insert(QStringLiteral("vortel"), QStringLiteral("  "));
    ASSERT_TRUE(saveCustomAvatar(m_settings, luna));
    // The built-in mascot's names never leak into a custom avatar's.
    writeBaseNames(m_settings, {{QStringLiteral("umbrel"), QStringLiteral("Chispi")},
                                {QStringLiteral("fantel"), QStringLiteral("Pipo")}});

    const QStringList expected{QStringLiteral("Luna"), QStringLiteral("Luna Nv. 2"),
                               QStringLiteral("Eclipse"), QStringLiteral("Luna Nv. 4"),
                               QStringLiteral("Luna Nv. 5")};
    EXPECT_EQ(namesOfAllStages([this](QStringView s) { return displayName(m_settings, s); }),
              expected);
    // Passing the avatar directly must give the same names as letting displayName find it in the
    // settings.
    EXPECT_EQ(
        namesOfAllStages([this, &luna](QStringView s) { return displayName(m_settings, s, luna); }),
        expected);
    // The name Chispi is stored for umbrel but belongs to the built-in mascot, so it does not
    // count while a custom avatar is in use.
    EXPECT_EQ(customStageName(m_settings, u"umbrel"), std::nullopt);

    // Asked for the built-in mascot explicitly, the stored avatar is left out.
    EXPECT_EQ(displayName(m_settings, u"umbrel", std::nullopt), QStringLiteral("Chispi"));
    // The mascot's own name is that given to its first stage, whichever avatar is stored.
    EXPECT_EQ(builtInName(m_settings), QStringLiteral("Pipo"));
}

}  // namespace
