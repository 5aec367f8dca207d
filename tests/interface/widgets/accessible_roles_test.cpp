/*
 * Asks Qt's accessibility layer what a screen reader would be told about the shell's widgets:
 * their roles, the XP range, a choice's checked state, and names freed of emoji. The tests that
 * query widgets call installAccessibleRoles() before their first lookup, since Qt keeps the
 * interface it has made for an object. The emoji test calls accessibleText() on plain strings and
 * needs no widget.
 */
#include "shell/kit/accessible_roles.h"
#include "clock.h"
#include "manual_clock.h"
#include "shell/bubbles/focus_pill.h"
#include "shell/bubbles/menu_bubble.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/kit/choice_button.h"
#include "shell/kit/panel_frame.h"
#include "shell/kit/progress_bar.h"
#include "shell/panels/reminder_editor.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The interface belongs to Qt's cache and is not deleted here. It is dereferenced unchecked, so
// the object must be one Qt has an interface for.
QAccessible::Role roleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->role();
}

// A screen reader takes the outermost "frame" for the window and drops the focus changes inside
// one that is not active: only the window itself may be one.
TEST(AccessibleRoles, OnlyTheWindowIsAFrameAndTheBubblesAreGroupsOrANotification) {
    installAccessibleRoles();
    // Declared before the window, so it outlives the bubble and the editor that were handed it;
    // the window deletes its children when it goes.
    ManualClock clock;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Chispín"));
    auto* menu = new MenuBubble(&window);
    auto* panel = new PanelFrame(&window);
    panel->setTitle(QStringLiteral("Notas"));
    auto* pill = new FocusPill(&window);
    auto* speech = new SpeechBubble(clock, &window);
    auto* editor = new ReminderEditor(clock, std::nullopt, &window);
    // Not a shell class: ordinary frames have to become groups as well.
    auto* plainFrame = new QFrame(&window);

    const struct {
        QObject* object;
        QAccessible::Role role;
    } cases[] = {
        {&window, QAccessible::Window},      {menu, QAccessible::Grouping},
        {panel, QAccessible::Grouping},      {pill, QAccessible::Grouping},
        {speech, QAccessible::Notification}, {editor, QAccessible::Grouping},
        {plainFrame, QAccessible::Grouping}, {menu->progressBar(), QAccessible::ProgressBar},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roleOf(c.object), c.role) << c.object->metaObject()->className();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Name),
              QStringLiteral("Chispín"));
    // Labels keep their own role, the title its heading.
    EXPECT_EQ(roleOf(panel->findChild<QLabel*>()), QAccessible::Heading);
}

TEST(AccessibleRoles, TheXpBarReadsItsXpAsAValueWithinTheStage) {
    installAccessibleRoles();
    ProgressBar bar;
    // 150 is total XP, and the value interface has to report it as such between the stage's
    // bounds, not as the 50 gained since 100 or as a fraction.
    bar.setProgress(QStringLiteral("Chispardo"), 150,
                    StageInfo{QStringLiteral("umbrel"), 100, 300});
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(&bar)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toLongLong(), 150);
    EXPECT_EQ(value->minimumValue().toLongLong(), 100);
    EXPECT_EQ(value->maximumValue().toLongLong(), 300);
    EXPECT_NE(QAccessible::queryAccessibleInterface(&bar)->text(QAccessible::Name),
              QAccessible::queryAccessibleInterface(&bar)->text(QAccessible::Description));
}

TEST(AccessibleRoles, AChoiceButtonIsARadioButtonCheckedWhileChosen) {
    installAccessibleRoles();
    ChoiceButton button({}, QStringLiteral("Todas"));
    // Fetched once and read again after the press, so its state has to follow the button rather
    // than be a copy from the lookup.
    QAccessibleInterface* choice = QAccessible::queryAccessibleInterface(&button);
    EXPECT_EQ(choice->role(), QAccessible::RadioButton);
    EXPECT_FALSE(choice->state().checked);
    choice->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(choice->state().checked);
}

TEST(AccessibleRoles, NamesLeaveOutTheDecorativeEmoji) {
    // The space beside a dropped emoji goes too: in the sentence with one in the middle, a single
    // space remains. The plain check mark is kept.
    const struct {
        const char16_t* shown;
        const char16_t* read;
    } cases[] = {
        {u"⏱️ Foco", u"Foco"},
        {u"⚙️ Ajustes", u"Ajustes"},
        {u"✖ Salir", u"Salir"},
        {u"💧 Bebí un vaso", u"Bebí un vaso"},
        {u"📖 Cómo crear tu avatar…", u"Cómo crear tu avatar…"},
        {u"¡Sigue así! 💪 Vas genial", u"¡Sigue así! Vas genial"},
        {u"Hecho ✓", u"Hecho ✓"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accessibleText(QString::fromUtf16(c.shown)), QString::fromUtf16(c.read));
}

}  // namespace
