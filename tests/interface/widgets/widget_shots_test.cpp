/*
 * Puts each widget into a few typical states and saves a picture of each state for inspection by
 * eye. The only thing checked is that the pictures can be written; nothing compares how they look.
 * States build on each other, since a widget is often changed and shot again, so the order of the
 * calls matters.
 */
#include "manual_clock.h"
#include "shell/action_button.h"
#include "shell/focus_panel.h"
#include "shell/focus_pill.h"
#include "shell/look.h"
#include "shell/menu_bubble.h"
#include "shell/panel_frame.h"
#include "shell/speech_bubble.h"
#include "shell/today_panel.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Pictures of the widgets as the user sees them, for a look by eye: set CHISPIN_WIDGET_SHOTS to a
// folder and each widget is written there as a PNG, on a desktop-like background and enlarged
// three times.
class WidgetShotsTest : public ::testing::Test {
protected:
    // Skipping here also keeps the test body from running, so an ordinary test run writes no
    // pictures.
    void SetUp() override {
        m_folder = qEnvironmentVariable("CHISPIN_WIDGET_SHOTS");
        if (m_folder.isEmpty())
            GTEST_SKIP() << "CHISPIN_WIDGET_SHOTS names no folder";
        QDir().mkpath(m_folder);
    }

    // Shows the widget, lets its size settle, grabs it and saves it as name.png in the folder. The
    // widget stays visible afterwards, so it can be changed and shot again.
    void shoot(QWidget& widget, const QString& name) {
        widget.show();
        widget.adjustSize();
        QApplication::processEvents();
        // Wrapped text settles its height a layout later: let each layer lay out once more.
        for (int layer = 0; layer < 4; ++layer)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The first adjustSize worked with heights from before the text had wrapped, so the size
        // is taken once more.
        widget.adjustSize();
        QApplication::processEvents();
        const QPixmap shot = widget.grab();
        // Leaves 12 pixels of background on each side, and transparent parts of the widget let
        // that background through. A grab of 100 by 40 becomes 124 by 64, then 372 by 192 when
        // enlarged.
        QImage picture(shot.size() + QSize(24, 24), QImage::Format_ARGB32);
        picture.fill(QColor(0x4a, 0x6f, 0x8f));
        QPainter painter(&picture);
        painter.drawPixmap(12, 12, shot);
        painter.end();
        // The fast transformation does not smooth, so each pixel becomes a sharp 3 by 3 block.
        const QImage large =
            picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // A failed assertion here leaves only this helper; the test carries on with the next
        // picture.
        ASSERT_TRUE(large.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    }

    QString m_folder;
};

TEST_F(WidgetShotsTest, WritesEveryWidget) {
    MenuBubble menu;
    menu.setProgress(QStringLiteral("Chispín"), 64, {QStringLiteral("fantel"), 0, 100});
    menu.setBadge(MenuBubble::Entry::Focus, QStringLiteral("24:59"));
    menu.setBadge(MenuBubble::Entry::Agenda, QStringLiteral("3"));
    // Keyboard focus takes effect only in the active window, so the menu is made active before the
    // entry is given focus.
    QApplication::setActiveWindow(&menu);
    menu.entryButton(MenuBubble::Entry::Today)->setFocus(Qt::TabFocusReason);
    shoot(menu, QStringLiteral("menu"));
    // As if the pointer rested on "✖ Salir".
    QTest::mouseMove(menu.entryButton(MenuBubble::Entry::Quit));
    shoot(menu, QStringLiteral("menu-quit-hovered"));

    ManualClock clock;
    SpeechBubble speech(clock);
    speech.setText(QStringLiteral("¡Hola! Soy Chispín 😊 ¿Bebemos un vaso de agua? 💧"));
    shoot(speech, QStringLiteral("speech"));
    speech.setText(QStringLiteral("💧 ¡Hora de beber agua! Un vaso ahora te sentará genial."));
    speech.setActions({QStringLiteral("Ya bebí"), QStringLiteral("En 10 min")});
    shoot(speech, QStringLiteral("speech-actions"));
    speech.popIn();
    // 50 ms is the first of the three pop-in steps; the 100 ms after the shot finish the
    // animation.
    clock.advance(50);
    shoot(speech, QStringLiteral("speech-popin-step1"));
    clock.advance(100);

    PanelFrame panel;
    panel.setTitle(QStringLiteral("Hoy"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* muted = new QLabel(QStringLiteral("Faltan 36 XP para evolucionar"));
    // A dynamic property can be matched by a style sheet selector; it is set before the label is
    // first shown.
    muted->setProperty("look", QStringLiteral("muted"));
    column->addWidget(muted);
    column->addWidget(new QLabel(QStringLiteral("💧 Agua 3 / 8 vasos")));
    auto* drink = new ActionButton(QStringLiteral("💧 Bebí un vaso"));
    // Left alignment keeps the button at its own width instead of stretching it across the column.
    column->addWidget(drink, 0, Qt::AlignLeft);
    auto* cancel = new ActionButton(QStringLiteral("Cancelar (sin XP)"));
    cancel->setSecondary(true);
    column->addWidget(cancel, 0, Qt::AlignLeft);
    panel.setContent(content);
    shoot(panel, QStringLiteral("panel"));

    PanelFrame wide;
    wide.setTitle(QStringLiteral("Ajustes"));
    wide.setWide(true);
    auto* lines = new QWidget;
    auto* linesColumn = new QVBoxLayout(lines);
    // Enough lines to outgrow the height cap set below, so that the panel has to scroll.
    for (int i = 1; i <= 30; ++i)
        linesColumn->addWidget(new QLabel(QStringLiteral("Línea %1 ⚙️").arg(i)));
    wide.setContent(lines);
    wide.setHeightCap(400, 0, 0);
    shoot(wide, QStringLiteral("panel-wide-scrolling"));

    PanelFrame today;
    today.setTitle(QStringLiteral("Hoy"));
    auto* todayContent = new TodayPanel;
    todayContent->setProgress(QStringLiteral("Chispín"), 64, {QStringLiteral("fantel"), 0, 100});
    todayContent->setToday({9, 125, 110});
    today.setContent(todayContent);
    shoot(today, QStringLiteral("panel-today"));
    // The same panel without a next threshold, which gives the final form.
    todayContent->setProgress(QStringLiteral("Colosel"), 1520,
                              {QStringLiteral("colosel"), 1500, std::nullopt});
    shoot(today, QStringLiteral("panel-today-final"));

    PanelFrame focus;
    focus.setTitle(QStringLiteral("Foco"));
    auto* focusContent = new FocusPanel;
    focus.setContent(focusContent);
    // Taken before a block is set, when a length is still to be chosen; setting one switches the
    // same content to the running countdown.
    shoot(focus, QStringLiteral("panel-focus-choosing"));
    focusContent->setBlock(FocusBlock{30, 0});
    focusContent->setCountdown(QStringLiteral("29:41"));
    shoot(focus, QStringLiteral("panel-focus-running"));

    FocusPill pill;
    pill.setCountdown(QStringLiteral("24:05"));
    shoot(pill, QStringLiteral("pill"));
}

}  // namespace
