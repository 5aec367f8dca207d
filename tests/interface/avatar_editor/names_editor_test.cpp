/*
 * Checks the editor for the built-in character's stage names against a settings file in a
 * temporary folder. Typed text passes from the fields to the store after a pause or when the
 * editor is hidden, and the change callback counts these writes. Stored names are read back
 * through the settings functions, so the checks cover what was saved as well as what the fields
 * show.
 */
#include "shell/settings/names_editor.h"

#include "avatar/avatar_store.h"
#include "avatar/display_names.h"
#include "find_by_name.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kAvatarNote =
    u"Ahora te acompaña un avatar propio: sus nombres se cambian más abajo, en \"Avatar\". "
    u"Estos son los del personaje original."_s;

// Each write rewrites the whole settings file: typing is stored once it pauses, or at once when
// the section is hidden.
TEST(NamesEditor, TypedNamesAreStoredAllAtOnceWhenTheTypingPausesAndTheFactoryButtonClearsThem) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(u"settings.json"_s));
    int changes = 0;
    NamesEditor editor(settings, [&] { ++changes; });
    editor.show();
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&editor, u"Etapa 1"_s)->placeholderText(),
              u"Chispín"_s);
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&editor, u"Etapa 5"_s)->placeholderText(),
              u"Cometón"_s);
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents, so
    // it also works on an editor that was never shown.
    EXPECT_TRUE(findByAccessibleName<QPushButton>(&editor, u"Volver a los nombres de fábrica"_s)
                    ->isHidden());
    EXPECT_TRUE(findByAccessibleName<QLabel>(&editor, kAvatarNote)->isHidden());

    QTest::keyClicks(findByAccessibleName<QLineEdit>(&editor, u"Etapa 2"_s), u"Chispi"_s);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(displayName(settings, u"umbrel"), u"Chispardo"_s) << "nothing stored mid-word";
    EXPECT_FALSE(findByAccessibleName<QPushButton>(&editor, u"Volver a los nombres de fábrica"_s)
                     ->isHidden());
    // No clock is passed to this editor, so the pause runs in real time. Six typed letters must
    // give a single change.
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_EQ(displayName(settings, u"umbrel"), u"Chispi"_s);
    EXPECT_EQ(displayName(settings, u"nocten"), u"Zorrama"_s);
    EXPECT_EQ(readBaseNames(settings).size(), 5) << "the whole record at once";

    // A paste past the limit keeps whole characters only; hiding the section stores it at once.
    findByAccessibleName<QLineEdit>(&editor, u"Etapa 3"_s)->insert(QString(18, u'z') + u"🐱🐱"_s);
    // Each cat takes two UTF-16 units. The first brings the text to 20 units and stays; the second
    // would make 22 and is dropped whole, not cut into half a character.
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&editor, u"Etapa 3"_s)->text(),
              QString(18, u'z') + u"🐱"_s);
    editor.hide();
    // Read straight after hiding, with no wait, so the write cannot have come from the pause.
    EXPECT_EQ(displayName(settings, u"nocten"), QString(18, u'z') + u"🐱"_s);
    EXPECT_EQ(changes, 2);

    editor.show();
    findByAccessibleName<QPushButton>(&editor, u"Volver a los nombres de fábrica"_s)->click();
    EXPECT_EQ(settings.readSetting(SettingKeys::baseNames), QJsonObject());
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&editor, u"Etapa 2"_s)->text(), QString());
    EXPECT_TRUE(findByAccessibleName<QPushButton>(&editor, u"Volver a los nombres de fábrica"_s)
                    ->isHidden());
    EXPECT_EQ(changes, 3);
}

TEST(NamesEditor, SaysTheNamesAreTheOriginalsWhileAnAvatarIsInUse) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(u"settings.json"_s));
    // Stored before the editor is built, so the note has to be right from the start.
    ASSERT_TRUE(saveCustomAvatar(
        settings,
        CustomAvatar{
            u"Luna"_s, true, {{u"fantel"_s, {u"data:image/webp;base64,AA=="_s, {}, {}, {}}}}, {}}));
    NamesEditor editor(settings, [] {});
    EXPECT_FALSE(findByAccessibleName<QLabel>(&editor, kAvatarNote)->isHidden());
}

}  // namespace
