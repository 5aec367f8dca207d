// Writes pictures of the shell's widgets as the user sees them, for a look by eye: each widget on
// a desktop-like background, enlarged three times, and the settings' "Avatar" section with a
// character cut out of two generated pictures and taken into use.
//
//   widget_shots FOLDER [--guide] [--hold MS]
//
// --guide opens the avatar guide in the section's picture; --hold keeps the section on screen
// for MS milliseconds after, for a screenshot of the whole desktop.

#include "avatar/avatar_sheet.h"
#include "avatar/cut_out_character.h"
#include "clock.h"
#include "companion/local_database.h"
#include "companion/progress.h"
#include "find_by_name.h"
#include "manual_clock.h"
#include "settings/settings_store.h"
#include "shell/avatar_editor/avatar_editor.h"
#include "shell/bubbles/focus_pill.h"
#include "shell/bubbles/menu_bubble.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/kit/action_button.h"
#include "shell/kit/form_look.h"
#include "shell/kit/look.h"
#include "shell/kit/panel_frame.h"
#include "shell/panels/focus_panel.h"
#include "shell/panels/today_panel.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Upper limit for each step the avatar editor finishes on its own time; the wait ends as soon as
// the step is done.
constexpr int kPatienceMs = 30'000;

// Turns widgets into PNG files in one folder. The folder must exist already, since saving does not
// create it.
class Shots {
public:
    explicit Shots(QString folder) : m_folder(std::move(folder)) {}

    // Leaves the widget shown afterwards, so that a caller can change its state and shoot it again
    // under another name.
    bool shoot(QWidget& widget, const QString& name) {
        widget.show();
        widget.adjustSize();
        QApplication::processEvents();
        // Wrapped text settles its height a layout later: let each layer lay out once more.
        for (int layer = 0; layer < 4; ++layer)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The first size was taken before wrapped text had settled its height, so the widget is
        // fitted again before the picture.
        widget.adjustSize();
        QApplication::processEvents();
        const QPixmap shot = widget.grab();
        // Leaves a border of 12 pixels on every side: a 100 × 40 shot gives a 124 × 64 picture,
        // saved as 372 × 192 after the enlargement.
        QImage picture(shot.size() + QSize(24, 24), QImage::Format_ARGB32);
        // The fill is opaque, so rounded corners and other see-through parts of the widget show
        // this colour as they would show a desktop.
        picture.fill(QColor(0x4a, 0x6f, 0x8f));
        QPainter painter(&picture);
        painter.drawPixmap(12, 12, shot);
        painter.end();
        // Fast scaling repeats each pixel instead of blending it, so single pixels can be judged
        // in the enlarged picture.
        const QImage large =
            picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return save(large, name);
    }

    bool save(const QImage& picture, const QString& name) {
        // The suffix also tells QImage which format to write.
        const QString path = QDir(m_folder).filePath(name + u".png"_s);
        if (picture.save(path))
            return true;
        std::fprintf(stderr, "widget_shots: could not write %s\n", qPrintable(path));
        return false;
    }

private:
    QString m_folder;
};

// Shoots the widgets one after another with made-up contents. Results are gathered with &=, which
// still makes the call after a failure, so one unwritable picture does not keep the others from
// being tried.
bool shootWidgets(Shots& shots) {
    bool written = true;
    MenuBubble menu;
    menu.setProgress(u"Chispín"_s, 64, {u"fantel"_s, 0, 100});
    menu.setBadge(MenuBubble::Entry::Focus, u"24:59"_s);
    menu.setBadge(MenuBubble::Entry::Agenda, u"3"_s);
    QApplication::setActiveWindow(&menu);
    // Given with the Tab reason, as if the user had come by keyboard, so the picture can show the
    // focused look.
    menu.entryButton(MenuBubble::Entry::Today)->setFocus(Qt::TabFocusReason);
    written &= shots.shoot(menu, u"menu"_s);
    // As if the pointer rested on "✖ Salir".
    QTest::mouseMove(menu.entryButton(MenuBubble::Entry::Quit));
    written &= shots.shoot(menu, u"menu-quit-hovered"_s);

    // The bubble gets a clock moved by hand and declared before it, so the clock outlives the
    // bubble and no time passes on it during a shot.
    ManualClock clock;
    SpeechBubble speech(clock);
    speech.setText(u"¡Hola! Soy Chispín 😊 ¿Bebemos un vaso de agua? 💧"_s);
    written &= shots.shoot(speech, u"speech"_s);
    speech.setText(u"💧 ¡Hora de beber agua! Un vaso ahora te sentará genial."_s);
    speech.setActions({u"Ya bebí"_s, u"En 10 min"_s});
    written &= shots.shoot(speech, u"speech-actions"_s);
    speech.popIn();
    // Stops the clock 50 ms into the pop-in, so the picture catches that moment however long the
    // drawing takes.
    clock.advance(50);
    written &= shots.shoot(speech, u"speech-popin-step1"_s);
    clock.advance(100);

    PanelFrame panel;
    panel.setTitle(u"Hoy"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // A fixed text that agrees with the progress given to the menu: 100 − 64 = 36.
    auto* muted = new QLabel(u"Faltan 36 XP para evolucionar"_s);
    muted->setProperty("look", u"muted"_s);
    column->addWidget(muted);
    column->addWidget(new QLabel(u"💧 Agua 3 / 8 vasos"_s));
    column->addWidget(new ActionButton(u"💧 Bebí un vaso"_s), 0, Qt::AlignLeft);
    auto* cancel = new ActionButton(u"Cancelar (sin XP)"_s);
    cancel->setSecondary(true);
    column->addWidget(cancel, 0, Qt::AlignLeft);
    panel.setContent(content);
    written &= shots.shoot(panel, u"panel"_s);

    PanelFrame wide;
    wide.setTitle(u"Ajustes"_s);
    wide.setWide(true);
    auto* lines = new QWidget;
    auto* linesColumn = new QVBoxLayout(lines);
    // Enough lines to outgrow the cap of 400 set below: even at 14 pixels each they need 30 × 14 =
    // 420.
    for (int i = 1; i <= 30; ++i)
        linesColumn->addWidget(new QLabel(u"Línea %1 ⚙️"_s.arg(i)));
    wide.setContent(lines);
    wide.setHeightCap(400, 0, 0);
    written &= shots.shoot(wide, u"panel-wide-scrolling"_s);

    PanelFrame today;
    today.setTitle(u"Hoy"_s);
    auto* todayContent = new TodayPanel;
    todayContent->setProgress(u"Chispín"_s, 64, {u"fantel"_s, 0, 100});
    todayContent->setToday({9, 125, 110});
    today.setContent(todayContent);
    written &= shots.shoot(today, u"panel-today"_s);
    // The same panel is filled again, now with no upper bound after 1500, to show the stage that
    // has nothing left to reach.
    todayContent->setProgress(u"Colosel"_s, 1520, {u"colosel"_s, 1500, std::nullopt});
    written &= shots.shoot(today, u"panel-today-final"_s);

    PanelFrame focus;
    focus.setTitle(u"Foco"_s);
    auto* focusContent = new FocusPanel;
    focus.setContent(focusContent);
    written &= shots.shoot(focus, u"panel-focus-choosing"_s);
    focusContent->setBlock(FocusBlock{30, 0});
    // The countdown is plain text set from here; it does not run.
    focusContent->setCountdown(u"29:41"_s);
    written &= shots.shoot(focus, u"panel-focus-running"_s);

    FocusPill pill;
    pill.setCountdown(u"24:05"_s);
    written &= shots.shoot(pill, u"pill"_s);
    return written;
}

// A round character on a plain background, as a user's picture would be.
QString writeCharacter(const QTemporaryDir& dir, const QString& name, const QColor& colour) {
    // The format has no alpha, so the character has to be told from the white by its colour. The
    // ellipse keeps 30 pixels free at the sides and 20 above and below, which leaves background
    // all around it.
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(30, 20, 100, 120));
    painter.end();
    const QString path = dir.filePath(name + u".png"_s);
    image.save(path);
    return path;
}

// Drives the real editor as a user would: types a name, chooses two pictures, waits for the
// cut-out, takes the character into use and waits again. Only then is the panel shown and shot.
// Controls are found by their visible text, so a changed label ends the run with an exception.
bool shootAvatarSection(Shots& shots, bool openGuide, int holdMs) {
    // Settings, database and generated pictures all live in this folder. Declared first, it is
    // removed last, after the objects that use its files are gone.
    QTemporaryDir dir;
    SystemClock clock;
    SettingsStore settings(dir.filePath(u"settings.json"_s));
    LocalDatabase database(dir.filePath(u"asistente.db"_s), clock);
    Progress progress(database, settings);
    // Owned by the panel once placed in it.
    auto* editor =
        new AvatarEditor(settings, progress, clock, {&cutOutCharacter, &buildAvatarSheet}, [] {});

    // Declared after the settings, progress and clock so that it goes before them, taking the
    // editor that refers to them along.
    PanelFrame panel;
    panel.setTitle(u"Ajustes"_s);
    panel.setWide(true);
    auto* content = new QWidget;
    content->setStyleSheet(look::formStyleSheet());
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* section = look::section(u"Avatar"_s);
    section->layout()->addWidget(editor);
    layout->addWidget(section);
    panel.setContent(content);
    panel.setHeightCap(2000, 128, 0);
    if (openGuide)
        findByAccessibleName<QPushButton>(editor, u"📖 Cómo crear tu avatar con Google AI Studio"_s)
            ->click();
    QTest::keyClicks(findByAccessibleName<QLineEdit>(editor, u"Nombre"_s), u"Luna"_s);
    editor->chooseImage(u"base"_s, writeCharacter(dir, u"base"_s, QColor(0xf0, 0x90, 0x30)));
    editor->chooseImage(u"blink"_s, writeCharacter(dir, u"blink"_s, QColor(0x30, 0x90, 0xf0)));
    // Choosing a picture does not give the result at once; events have to be processed until the
    // editor has stages to offer.
    if (!QTest::qWaitFor([&] { return !editor->stages().isEmpty(); }, kPatienceMs)) {
        std::fprintf(stderr, "widget_shots: the pictures were not cut out in time\n");
        return false;
    }
    findByAccessibleName<QPushButton>(editor, u"Usar este avatar"_s)->click();
    auto* back = findByAccessibleName<QPushButton>(editor, u"Volver a Chispín"_s);
    // The panel is not on screen yet, so isVisible() would stay false. isVisibleTo() asks whether
    // the button would show if the editor did.
    if (!QTest::qWaitFor([&] { return back->isVisibleTo(editor); }, kPatienceMs)) {
        std::fprintf(stderr, "widget_shots: the character was not taken into use in time\n");
        return false;
    }
    panel.show();
    // Gives the freshly shown panel time to lay itself out and paint before it is grabbed.
    QTest::qWait(200);
    const bool written = shots.save(panel.grab().toImage(), u"avatar_section"_s);
    QTest::qWait(holdMs);
    return written;
}

}  // namespace

// Exits with 0 when every picture was written, 1 when something failed and 2 on wrong usage.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    // Options are taken out of the list as they are read, so they may stand before or after the
    // folder. "out --guide --hold 5000" opens the guide, holds for 5000 ms and leaves just "out".
    const bool openGuide = arguments.removeAll(u"--guide"_s) > 0;
    int holdMs = 0;
    if (const qsizetype hold = arguments.indexOf(u"--hold"_s); hold >= 0) {
        holdMs = arguments.value(hold + 1).toInt();
        arguments.remove(hold, 2);
    }
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: widget_shots FOLDER [--guide] [--hold MS]\n");
        return 2;
    }
    QDir().mkpath(arguments.constFirst());
    Shots shots(arguments.constFirst());
    // Both parts run before their results are combined, so a failure among the widgets does not
    // skip the avatar section.
    const bool widgets = shootWidgets(shots);
    const bool avatar = shootAvatarSection(shots, openGuide, holdMs);
    return widgets && avatar ? 0 : 1;
}
