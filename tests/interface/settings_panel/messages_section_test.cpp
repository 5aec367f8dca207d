/*
 * Drives the message settings section as a user would, by typing, clicking and dragging, and
 * compares what it shows with what reaches the settings store. Edits are held back until the
 * typing pauses, so tests wait for them, while hiding the section and the factory reset must store
 * at once. Building a second section on the same store shows how the saved texts come back.
 * Widgets are found by their accessible names, so those names are part of what is tested.
 */
#include "shell/settings/messages_section.h"
#include "companion/message_catalogue.h"
#include "find_by_name.h"
#include "settings/settings_store.h"
#include "shell/kit/height_grip.h"

#include "wait_until.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The title button or the text area of `key`'s entry: both named after the message.
template <typename W>
W* entryOf(const MessagesSection& section, MessageKey key) {
    // The key's number is used as the index, so the catalogue has to keep the order of MessageKey.
    // As the button and the text area share one name, W picks between them.
    return findByAccessibleName<W>(
        &section, kMessageCatalogue[static_cast<std::size_t>(key)].editorLabel.toString());
}

class MessagesSectionTest : public ::testing::Test {
protected:
    // An object in any case: toObject() gives an empty one when the stored value is something
    // else.
    QJsonObject storedMessages() const {
        return m_settings.readSetting(SettingKeys::messages).toObject();
    }

    // Declared before the store, whose path is built from it; members are initialised in this
    // order.
    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(u"settings.json"_s)};
};

// Each write rewrites the whole settings file: typing is stored once it pauses, or when the panel
// closes first.
TEST_F(MessagesSectionTest, TheNameIsStoredOnceTheTypingPausesAndWhenThePanelCloses) {
    const QString file = m_dir.filePath(u"settings.json"_s);
    MessagesSection section(m_settings);
    section.show();
    QLineEdit* name = findByAccessibleName<QLineEdit>(&section, u"Cómo te llama"_s);
    EXPECT_EQ(name->placeholderText(), u"Entrenador"_s);
    // The leading space is kept: the name is stored as typed, unlike the message lines, which are
    // trimmed.
    QTest::keyClicks(name, u" Ana"_s);
    EXPECT_FALSE(QFile::exists(file)) << "nothing written while typing";
    EXPECT_TRUE(waitUntil(
        [&] { return m_settings.readSetting(SettingKeys::userName).toString() == u" Ana"_s; }));
    const QDateTime written = QFileInfo(file).lastModified();

    // Goes in after " Ana". The field takes 20 characters in all, counting spaces, so the text is
    // cut within "Ángeles".
    name->insert(u" María de los Ángeles Pérez"_s);
    // Read back on the next line without a wait, so hiding has to store the pending text before it
    // returns.
    section.hide();
    EXPECT_EQ(m_settings.readSetting(SettingKeys::userName).toString(), u" Ana María de los Án"_s)
        << "at most 20 characters, stored as the panel closes";
    // Not strictly later, since two quick writes can carry the same file time.
    EXPECT_GE(QFileInfo(file).lastModified(), written);

    MessagesSection reopened(m_settings);
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&reopened, u"Cómo te llama"_s)->text(),
              u" Ana María de los Án"_s);
}

TEST_F(MessagesSectionTest, OneEntryOpensAtATimeWithItsDefaultAndPlaceholders) {
    MessagesSection section(m_settings);
    QPushButton* greet = entryOf<QPushButton>(section, MessageKey::greet);
    QPushButton* focusDone = entryOf<QPushButton>(section, MessageKey::focusDone);
    EXPECT_EQ(greet->text(), u"▸ Saludo al abrir"_s);
    greet->click();
    EXPECT_TRUE(section.isOpen(MessageKey::greet));
    EXPECT_EQ(greet->text(), u"▾ Saludo al abrir"_s);
    EXPECT_EQ(entryOf<QPlainTextEdit>(section, MessageKey::greet)->placeholderText(),
              u"¡Hola, {usuario}!"_s);
    // The hint lists the placeholders of this message only; the one for a finished focus block
    // adds {min} and {xp}.
    EXPECT_EQ(section.hint(MessageKey::greet), u"Puedes usar: {nombre} {usuario}"_s);

    // Opening a second entry closes the first, whose arrow has to turn back as well.
    focusDone->click();
    EXPECT_FALSE(section.isOpen(MessageKey::greet));
    EXPECT_EQ(greet->text(), u"▸ Saludo al abrir"_s);
    EXPECT_EQ(focusDone->text(), u"▾ Fin de foco"_s);
    EXPECT_EQ(section.hint(MessageKey::focusDone), u"Puedes usar: {nombre} {usuario} {min} {xp}"_s);
    focusDone->click();
    EXPECT_FALSE(section.isOpen(MessageKey::focusDone)) << "pressing the open one closes it";
}

TEST_F(MessagesSectionTest, ATextAreaIsMadeTallerByDraggingItsGripButNotShorterThanThreeRows) {
    MessagesSection section(m_settings);
    section.show();
    entryOf<QPushButton>(section, MessageKey::greet)->click();
    QPlainTextEdit* area = entryOf<QPlainTextEdit>(section, MessageKey::greet);
    // Searched under the area's parent, so that the grip found is the one of this entry and not of
    // another.
    auto* grip = area->parentWidget()->findChild<HeightGrip*>();
    ASSERT_NE(grip, nullptr);
    // The height is only worth measuring once the window is on screen and its layout has been
    // applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    const int rows = area->height();
    EXPECT_GE(rows, 3 * area->fontMetrics().lineSpacing());

    const QPoint middle = grip->rect().center();
    QTest::mousePress(grip, Qt::LeftButton, {}, middle);
    QTest::mouseMove(grip, middle + QPoint(0, 30));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, middle + QPoint(0, 30));
    // The area follows the drag pixel for pixel.
    EXPECT_EQ(area->height(), rows + 30);

    // Taken afresh for the second drag; mouse positions are relative to the grip, not to the
    // window.
    const QPoint lower = grip->rect().center();
    QTest::mousePress(grip, Qt::LeftButton, {}, lower);
    // From rows + 30, a pull of 100 upwards would end at rows - 70, so the area stops at its
    // starting height.
    QTest::mouseMove(grip, lower - QPoint(0, 100));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, lower - QPoint(0, 100));
    EXPECT_EQ(area->height(), rows);
}

TEST_F(MessagesSectionTest, LinesAreStoredTrimmedWithoutBlanks) {
    MessagesSection section(m_settings);
    // Asks isHidden and not isVisible: the section is never shown here, so isVisible would be
    // false for the button in any case.
    EXPECT_TRUE(findByAccessibleName<QPushButton>(&section, u"Volver a los mensajes de fábrica"_s)
                    ->isHidden());
    // Four lines go in and two come out, trimmed. The markup is kept as plain characters, as is
    // the SQL-like text further down.
    entryOf<QPlainTextEdit>(section, MessageKey::greet)
        ->setPlainText(u"  ¡Hola!  \n\n   \n<b>{usuario}</b>"_s);
    entryOf<QPlainTextEdit>(section, MessageKey::water)->setPlainText(u" \n  \n"_s);
    entryOf<QPlainTextEdit>(section, MessageKey::evolve)
        ->setPlainText(u"'); DROP TABLE notes; --"_s);
    // All three edits are made before the event loop runs again, so the first stored object
    // already holds them together.
    EXPECT_TRUE(waitUntil([&] { return !storedMessages().isEmpty(); }));
    EXPECT_EQ(storedMessages(),
              (QJsonObject{{u"greet"_s, QJsonArray{u"¡Hola!"_s, u"<b>{usuario}</b>"_s}},
                           {u"evolve"_s, QJsonArray{u"'); DROP TABLE notes; --"_s}}}))
        << "blank text leaves its message out";
    // The badge marks messages with lines of their own, so blank text earns none.
    EXPECT_TRUE(section.hasOwnBadge(MessageKey::greet));
    EXPECT_FALSE(section.hasOwnBadge(MessageKey::water));
    EXPECT_FALSE(findByAccessibleName<QPushButton>(&section, u"Volver a los mensajes de fábrica"_s)
                     ->isHidden());

    MessagesSection reopened(m_settings);
    // The stored lines come back one per row, without the blanks that were typed.
    EXPECT_EQ(entryOf<QPlainTextEdit>(reopened, MessageKey::greet)->toPlainText(),
              u"¡Hola!\n<b>{usuario}</b>"_s);
    EXPECT_TRUE(reopened.hasOwnBadge(MessageKey::evolve));
}

TEST_F(MessagesSectionTest, FactoryResetEmptiesEveryMessage) {
    // Stored before the section is built, so it starts out with texts of its own and the reset
    // button on show.
    ASSERT_TRUE(m_settings.writeSetting(
        SettingKeys::messages, QJsonObject{{u"water"_s, QJsonArray{u"¡Agua!"_s}},
                                           {u"noteReminder"_s, QJsonArray{u"Ojo: {nota}"_s}}}));
    MessagesSection section(m_settings);
    ASSERT_FALSE(findByAccessibleName<QPushButton>(&section, u"Volver a los mensajes de fábrica"_s)
                     ->isHidden());
    EXPECT_EQ(
        findByAccessibleName<QPushButton>(&section, u"Volver a los mensajes de fábrica"_s)->text(),
        u"Volver a los mensajes de fábrica"_s);
    findByAccessibleName<QPushButton>(&section, u"Volver a los mensajes de fábrica"_s)->click();
    // Read straight after the click: the reset does not wait for a typing pause.
    EXPECT_EQ(storedMessages(), QJsonObject{});
    // Needed beside the line above, where a null or a text in the store would also have read as an
    // empty object.
    EXPECT_TRUE(m_settings.readSetting(SettingKeys::messages).isObject());
    // The two messages that had lines of their own; the open section has to be emptied along with
    // the store.
    for (const MessageKey key : {MessageKey::water, MessageKey::noteReminder}) {
        EXPECT_TRUE(entryOf<QPlainTextEdit>(section, key)->toPlainText().isEmpty());
        EXPECT_FALSE(section.hasOwnBadge(key));
    }
    EXPECT_TRUE(findByAccessibleName<QPushButton>(&section, u"Volver a los mensajes de fábrica"_s)
                    ->isHidden());
}

}  // namespace
