/*
 * Drives the settings panel within the whole companion, by clicks, keys, wheel turns and
 * accessibility actions, and checks what reaches the settings file, the host's commands, the
 * start-at-log-on entry and the mascot. A test calls startWithStage, which starts the companion
 * and builds the views on its core, and then openSettings, which opens the panel in those views.
 * Calling startWithStage again plays a restart over the same settings and config home, after which
 * the panel and its controls must be looked up anew. Controls are found by their accessible names,
 * so the tests are tied to the Spanish texts on show.
 */
#include "shell/settings/settings_panel.h"
#include "autostart.h"
#include "autostart_commands.h"
#include "companion_rig.h"
#include "find_by_name.h"
#include "shell/avatar_editor/avatar_editor.h"
#include "shell/bubbles/menu_bubble.h"
#include "shell/kit/panel_frame.h"
#include "shell/kit/progress_bar.h"
#include "shell/settings/names_editor.h"
#include "shell/stage/stage_views.h"
#include "shell/stage/stage_widget.h"
#include "wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// A button of the "Probar" section; the avatar's preview has buttons of the same names.
QPushButton* tryButton(const SettingsPanel& panel, const QString& label) {
    // Looks for the section first and only then for the button inside it, which keeps the search
    // away from buttons of the same name elsewhere in the panel.
    return findByAccessibleName<QPushButton>(findByAccessibleName<QGroupBox>(&panel, u"Probar"_s),
                                             label);
}

// The companion with its stage, and the start-at-log-on registration written under a config home
// of its own.
class SettingsPanelTest : public CompanionRig {
protected:
    // The old value is read in the initializer list, before the body replaces the variable. Both
    // the variable and the commands have to be in place before the first start, because that start
    // already writes the registration.
    SettingsPanelTest() : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
        registerAutostartCommands(m_bridge, m_autostart);
    }

    ~SettingsPanelTest() override {
        // The views go while the test's own config home is still in force.
        m_views.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    }

    // The old views are dropped before start() and the new ones made after it, because they are
    // built on the core that start() leaves in place. The stage itself is kept from one start to
    // the next.
    void startWithStage() {
        m_views.reset();
        start();
        m_views = std::make_unique<StageViews>(core(), m_host, settings(), m_clock, m_stage);
    }

    // Opens the view through the shell's state, and expects the frame to hold the panel as soon as
    // openView returns. The reference belongs to the present views and must not be used after
    // another startWithStage.
    SettingsPanel& openSettings() {
        state().openView(ShellView::Settings);
        auto* panel = qobject_cast<SettingsPanel*>(m_views->panel()->content());
        EXPECT_NE(panel, nullptr);
        EXPECT_EQ(m_views->panel()->title(), u"Ajustes"_s);
        return *panel;
    }

    // The registration is a desktop entry in the autostart folder of the config home, so whether
    // the program is registered is simply whether this file exists.
    QString entryPath() const { return m_configHome.filePath(u"autostart/chispin.desktop"_s); }
    bool registered() const { return QFile::exists(entryPath()); }
    // Whether a first registration has succeeded, which is a different thing from being registered
    // now: it stays true after the user unticks the box.
    bool initialized() {
        return settings().readSetting(SettingKeys::autostartInitialized).toBool();
    }

    QTemporaryDir m_configHome;
    QByteArray m_oldConfigHome;
    // The path only has to turn up in the desktop entry; the tests do not run it.
    platform::Autostart m_autostart{"Chispín", "/opt/chispin/chispin"};
    StageWidget m_stage;
    // Declared after the stage it is built on, so it is also destroyed before it.
    std::unique_ptr<StageViews> m_views;
};

TEST_F(SettingsPanelTest, TheFirstStartRegistersAndAUserWhoUntickedStaysUnregistered) {
    startWithStage();
    EXPECT_TRUE(registered()) << "the first start registers the program";
    EXPECT_TRUE(initialized());

    SettingsPanel& panel = openSettings();
    QCheckBox* box = findByAccessibleName<QCheckBox>(&panel, u"Iniciar con Windows"_s);
    EXPECT_EQ(box->accessibleName(), u"Iniciar con Windows"_s);
    // The box can be disabled at first, and its tick is read only once it is enabled.
    ASSERT_TRUE(waitUntil([&] { return box->isEnabled(); }));
    EXPECT_TRUE(box->isChecked());
    // A screen reader's Toggle reaches the registration as a click does.
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(box->isChecked()) << "shown once the registration is gone";
    EXPECT_FALSE(registered());

    // Without the stored mark of a first registration, this start would look like the first one
    // and register again.
    startWithStage();
    EXPECT_FALSE(registered()) << "a later start leaves the user's choice alone";
    QCheckBox* again = findByAccessibleName<QCheckBox>(&openSettings(), u"Iniciar con Windows"_s);
    ASSERT_TRUE(waitUntil([&] { return again->isEnabled(); }));
    EXPECT_FALSE(again->isChecked());
    again->click();
    EXPECT_TRUE(again->isChecked());
    EXPECT_TRUE(registered());
}

TEST_F(SettingsPanelTest, ALaterStartRenewsAnExistingRegistration) {
    {
        // This store lives in a block of its own, so it is gone before the companion opens the
        // same file. The mark makes the coming start a later one, which renews an entry but has no
        // first registration to make.
        SettingsStore stored(m_dir.filePath(u"settings.json"_s));
        ASSERT_TRUE(stored.writeSetting(SettingKeys::autostartInitialized, true));
    }
    // Left by a copy of the program that lived elsewhere.
    ASSERT_TRUE(QDir().mkpath(m_configHome.filePath(u"autostart"_s)));
    QFile entry(entryPath());
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Chispín\nExec=\"/old/chispin\"\n");
    // Closing flushes the old entry to the disk before the start looks at it, and lets the same
    // QFile be opened again for reading.
    entry.close();

    startWithStage();
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("/opt/chispin/chispin")) << text.toStdString();
    EXPECT_FALSE(text.contains("/old/chispin"));
}

TEST_F(SettingsPanelTest, AFailedFirstRegistrationIsTriedAgainOnTheNextStart) {
    // A file where the folder should be: no registration can be written.
    QFile blocker(m_configHome.filePath(u"autostart"_s));
    // An empty file named like the folder is enough, and unlike withdrawn permissions it also
    // stops root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    startWithStage();
    EXPECT_FALSE(registered());
    // The mark is set only by a registration that succeeded; that is what makes the next start try
    // again.
    EXPECT_FALSE(initialized());
    QCheckBox* box = findByAccessibleName<QCheckBox>(&openSettings(), u"Iniciar con Windows"_s);
    box->click();
    EXPECT_FALSE(box->isChecked()) << "a failed registration leaves the box as it was";

    // With the blocker gone the folder can be created, and the restart needs no help from the
    // user.
    ASSERT_TRUE(blocker.remove());
    startWithStage();
    EXPECT_TRUE(registered());
    EXPECT_TRUE(initialized());
}

TEST_F(SettingsPanelTest, WithNothingStoredHidingAndKeepingAwakeAreOnSentAndStored) {
    startWithStage();
    // The whole list is compared, so the order counts and so does any command sent twice.
    EXPECT_EQ(m_windowCommands,
              (QStringList{u"set_always_on_top=true"_s, u"set_hide_on_fullscreen=true"_s,
                           u"set_keep_awake=true"_s}));
    // The file is read directly because the store would answer true from its defaults even if
    // nothing had been saved.
    QFile file(settings().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    // Each value is stored as its JSON text, so the boolean appears as the string "true".
    EXPECT_EQ(stored.value(u"hideOnFullscreen"_s).toString(), u"true"_s);
    EXPECT_EQ(stored.value(u"keepAwake"_s).toString(), u"true"_s);
}

TEST_F(SettingsPanelTest, HidingAndKeepingAwakeFlipAtOnceAndAreStoredAndSent) {
    startWithStage();
    SettingsPanel& panel = openSettings();
    struct Case {
        QString text;
        SettingKey key;
        QString command;
    };
    const QList<Case> cases{
        {u"Ocultarse en juegos y videos a pantalla completa"_s, SettingKeys::hideOnFullscreen,
         u"set_hide_on_fullscreen"_s},
        {u"No dejar que la PC se suspenda ni se bloquee"_s, SettingKeys::keepAwake,
         u"set_keep_awake"_s},
    };
    for (const Case& test : cases) {
        QCheckBox* box = findByAccessibleName<QCheckBox>(&panel, test.text);
        EXPECT_TRUE(box->isChecked());
        // A click on the box, then one on its text.
        QLabel* text = box->parentWidget()->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), test.text);
        // Both settings begin switched on, so the click on the box turns them off and the click on
        // the text turns them on again.
        for (const bool wanted : {false, true}) {
            m_windowCommands.clear();
            if (wanted)
                QTest::mouseClick(text, Qt::LeftButton);
            else
                box->click();
            EXPECT_EQ(box->isChecked(), wanted) << test.text.toStdString();
            // The fallback is the opposite of what is wanted, so a stored value that is not a
            // boolean fails instead of passing by chance.
            EXPECT_EQ(settings().readSetting(test.key).toBool(!wanted), wanted);
            EXPECT_EQ(m_windowCommands,
                      QStringList{test.command + (wanted ? u"=true"_s : u"=false"_s)});
        }
    }
}

TEST_F(SettingsPanelTest, TheAlwaysOnTopBoxFollowsOnlyTheHost) {
    QList<CommandReply> unanswered;
    const Argument<bool> enabled{u"enabled"_s};
    // Registered before the start, so that the start's own request ends up here too. The replies
    // are collected and left unanswered, which plays a host that takes its time.
    m_bridge.addAsyncCommand(
        u"set_always_on_top"_s, {enabled}, [&](const CommandArguments& a, CommandReply reply) {
            m_windowCommands.append(u"set_always_on_top="_s +
                                    (a.value(enabled) ? u"true"_s : u"false"_s));
            unanswered.append(std::move(reply));
        });
    startWithStage();
    SettingsPanel& panel = openSettings();
    QCheckBox* box = findByAccessibleName<QCheckBox>(&panel, u"Siempre encima de otras ventanas"_s);
    EXPECT_EQ(box->accessibleName(), u"Siempre encima de otras ventanas"_s);
    ASSERT_TRUE(box->isChecked());

    m_windowCommands.clear();
    box->click();
    EXPECT_EQ(m_windowCommands, QStringList{u"set_always_on_top=false"_s});
    EXPECT_TRUE(box->isChecked()) << "unchanged while the host does not answer";

    // The signal plays the host's report. It alone moves the tick and stores the setting; the
    // click before it did neither.
    emit m_bridge.alwaysOnTopChanged(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(settings().readSetting(SettingKeys::alwaysOnTop).toBool(true));
    m_windowCommands.clear();
    box->click();
    // The request is for the opposite of what the box shows: it is off now, so true is asked for.
    EXPECT_EQ(m_windowCommands, QStringList{u"set_always_on_top=true"_s});

    // A screen reader's Toggle asks the host as a click does.
    m_windowCommands.clear();
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(box)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    // The click before went unanswered and the box still shows off, so the same request goes out
    // again, not its opposite.
    EXPECT_EQ(m_windowCommands, QStringList{u"set_always_on_top=true"_s});
    EXPECT_FALSE(box->isChecked()) << "unchanged until the host reports";
}

TEST_F(SettingsPanelTest, TheSizeReachesTheMascotOnlyWhenTheSliderIsLetGo) {
    startWithStage();
    SettingsPanel& panel = openSettings();
    QSignalSpy resized(&core(), &CompanionCore::mascotSizeChanged);
    QSlider* slider = findByAccessibleName<QSlider>(&panel, u"Tamaño de la mascota"_s);
    EXPECT_EQ(panel.sizeText(), u"Tamaño de la mascota: 100 %"_s);
    // The slider needs a real size on a shown window, or the positions worked out below would mean
    // nothing.
    m_stage.resize(400, 800);
    m_stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_stage));
    ASSERT_TRUE(slider->isVisible());

    // Drag the handle to the three-quarter mark: 162.5 %, shown as 160 at once.
    QStyleOptionSlider option;
    // The option is filled in by hand so that the style can tell where it draws the handle; range,
    // position and orientation all enter into that.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    // The handle's centre travels the slider's width less one handle, starting half a handle from
    // the left edge.
    const int span = slider->width() - handle.width();
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    // With limits of 50 and 200, three quarters of the way is 50 + 0.75 * 150 = 162.5, which the
    // panel brings to a step of ten.
    QTest::mouseMove(slider, QPoint(handle.width() / 2 + span * 3 / 4, handle.center().y()));
    EXPECT_EQ(panel.sizeText(), u"Tamaño de la mascota: 160 %"_s);
    // Lets anything already queued run first, so that the count of zero shows more than a late
    // delivery.
    QCoreApplication::processEvents();
    EXPECT_EQ(resized.count(), 0) << "not while the pointer holds the slider";
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        QPoint(handle.width() / 2 + span * 3 / 4, handle.center().y()));
    ASSERT_TRUE(waitUntil([&] { return resized.count() == 1; }));
    EXPECT_EQ(resized.at(0).at(0).toInt(), 160);
    EXPECT_EQ(settings().readSetting(SettingKeys::mascotSize).toInt(), 160);

    // By keyboard: one step per key, handed over when the key comes up.
    slider->setFocus();
    // Press and release are sent apart, to look at the state between them: the text already
    // changed, the mascot not yet told.
    QTest::keyPress(slider, Qt::Key_Left);
    EXPECT_EQ(panel.sizeText(), u"Tamaño de la mascota: 150 %"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(resized.count(), 1);
    QTest::keyRelease(slider, Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return resized.count() == 2; }));
    EXPECT_EQ(resized.at(1).at(0).toInt(), 150);

    // The wheel over the slider moves it only while it has the focus, and then the size goes
    // to the mascot at once; so does a value a screen reader sets.
    const auto turnWheel = [&] {
        // An angle of 120 is one notch of an ordinary wheel, turned away from the user, and moves
        // the slider up one step.
        QWheelEvent wheel(QPointF(slider->rect().center()),
                          QPointF(slider->mapToGlobal(slider->rect().center())), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    };
    slider->clearFocus();
    turnWheel();
    // The wheel was turned without the focus, so the 150 from the keyboard stands.
    EXPECT_EQ(slider->value(), 150);
    slider->setFocus();
    turnWheel();
    EXPECT_EQ(slider->value(), 160);
    // Counted without waiting: no pointer or key is holding the slider, so there is no release to
    // wait for.
    EXPECT_EQ(resized.count(), 3);
    EXPECT_EQ(panel.sizeText(), u"Tamaño de la mascota: 160 %"_s);
    QAccessible::queryAccessibleInterface(slider)->valueInterface()->setCurrentValue(180);
    ASSERT_EQ(resized.count(), 4);
    EXPECT_EQ(resized.at(3).at(0).toInt(), 180);
    slider->setValue(180);
    EXPECT_EQ(resized.count(), 4) << "the same size again goes nowhere";
    // Tab's key release reaches a widget too, but with the size unchanged it must not hand
    // anything over.
    QTest::keyClick(slider, Qt::Key_Tab);
    EXPECT_EQ(resized.count(), 4);

    startWithStage();
    // The restarted core takes the size from the settings, where the value set through
    // accessibility was stored like the others.
    EXPECT_EQ(core().mascotSize(), 180) << "kept for the next start";
    EXPECT_EQ(openSettings().sizeText(), u"Tamaño de la mascota: 180 %"_s);
}

TEST_F(SettingsPanelTest, TryButtonsPlayAnimationsAndTheWaterReminderCountsLikeARealOne) {
    startWithStage();
    SettingsPanel& panel = openSettings();
    const QList<std::pair<QString, QString>> previews{
        {u"Reposo"_s, u"idle"_s}, {u"Foco"_s, u"focus"_s}, {u"Hablar"_s, u"talk"_s}};
    for (const auto& [label, animation] : previews) {
        // The animation is checked right after each click, before the next button replaces it.
        tryButton(panel, label)->click();
        EXPECT_EQ(animationName(), animation);
    }

    // Enter presses the focused button, as Space does.
    const std::optional<qint64> waterDue = alarmIn(u"water"_s);
    QPushButton* water = tryButton(panel, u"Aviso de agua"_s);
    // The key has to go to a button that holds the focus, so the stage is shown before the focus
    // is set.
    m_stage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_stage));
    water->setFocus();
    QTest::keyClick(water, Qt::Key_Return);
    EXPECT_EQ(bubbleText(), u"¡Hora de beber agua, Entrenador! 💧"_s);
    EXPECT_EQ(bubbleLabels(), (QStringList{u"Ya bebí"_s, u"En 10 min"_s}));
    // The due time was taken before the click and must be the same after it: trying the reminder
    // does not postpone the real one.
    EXPECT_EQ(alarmIn(u"water"_s), waterDue) << "the water alarm is left alone";
    EXPECT_EQ(state().view(), ShellView::Closed);

    // The answer goes through the bubble on show by its id, and is rewarded with XP like the
    // answer to a real reminder.
    state().pressAction(state().bubble()->id, u"Ya bebí"_s);
    EXPECT_TRUE(waitForBubble(u"¡Bien hecho! +10 XP 💧"_s));
}

TEST_F(SettingsPanelTest, TheNamesAndAvatarSectionsTakeTheirPlacesAndAChooserKeepsThePanelOpen) {
    startWithStage();
    // Stands in for the image work: the cut-out is ready at once with an empty result, and making
    // a sheet fails.
    m_views->setAvatarImageWork(
        {[](const QString&, int) { return QtFuture::makeReadyFuture(CutOutResult{}); },
         [](const CustomAvatar&, const QString&) { return PendingSheet::failed(u"none"_s); }});
    SettingsPanel& panel = openSettings();
    QStringList legends;
    // Walking the layout checks the order of the sections as well as their presence. Items that
    // are no group box give a null cast and are skipped.
    for (int i = 0; i < panel.layout()->count(); ++i) {
        if (auto* group = qobject_cast<QGroupBox*>(panel.layout()->itemAt(i)->widget()))
            legends.append(group->title());
    }
    EXPECT_EQ(legends,
              (QStringList{u"Sistema"_s, u"Nombre"_s, u"Mensajes"_s, u"Avatar"_s,
                           u"Voz (Fish Audio)"_s, u"Google Calendar y Tasks"_s, u"Probar"_s}));

    auto* names = panel.findChild<NamesEditor*>();
    ASSERT_NE(names, nullptr);
    QTest::keyClicks(findByAccessibleName<QLineEdit>(names, u"Etapa 1"_s), u"Chispi"_s);
    // The new name is looked for in the menu's progress bar, so it has to travel from the editor
    // through the core to another view.
    EXPECT_TRUE(waitUntil([&] {
        return m_views->menu()->progressBar()->stageName() == u"Chispi"_s;
    })) << "the names on show follow once the typing pauses";

    auto* avatar = panel.findChild<AvatarEditor*>();
    ASSERT_NE(avatar, nullptr);
    findByAccessibleName<QPushButton>(avatar, u"Importar avatar"_s)->click();
    EXPECT_TRUE(state().isFilePickerOpen());
    // Plays the window losing its activation to the dialog. The state knows that a file picker is
    // open, and so keeps the view.
    state().windowActivationChanged(false);
    EXPECT_EQ(state().view(), ShellView::Settings) << "the chooser's dialog took the focus";
    // The chooser is a window of its own but a child of the editor, so it is found there and
    // closed before the test ends.
    for (QWidget* dialog : avatar->findChildren<QWidget*>()) {
        if (dialog->isWindow())
            dialog->close();
    }
}

TEST_F(SettingsPanelTest, TakingAnAvatarIntoUseShowsTheStageOfItsOwnXpWithoutAnEvolution) {
    startWithStage();
    bool earned = false;
    core().database().addXpEvent(u"focus"_s, 250, 250, &core(), [&](auto) { earned = true; });
    // The database answers later through the callback. The XP has to be recorded before the core
    // is told to look again, or it would find the old total.
    ASSERT_TRUE(waitUntil([&] { return earned; }));
    core().followAvatarChange();
    // With 250 XP the built-in mascot is past its first stage, so the new avatar's own stage can
    // be told from it below.
    ASSERT_TRUE(waitUntil([&] { return core().species() == u"umbrel"_s; }));

    QImage picture(4, 4, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    QByteArray webp;
    QBuffer buffer(&webp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "webp"));
    // The avatar's picture travels as a data URL, so a tiny image is encoded in memory and no
    // picture file is needed.
    const QString url = u"data:image/webp;base64,"_s + QString::fromLatin1(webp.toBase64());
    m_views->setAvatarImageWork(
        {[url](const QString&, int) {
             return QtFuture::makeReadyFuture(CutOutResult{url, {}});
         },
         [](const CustomAvatar&, const QString&) { return PendingSheet::failed(u"none"_s); }});
    // As the companion's window does.
    QObject::connect(m_views.get(), &StageViews::avatarChanged, &core(),
                     &CompanionCore::followAvatarChange);
    auto* avatar = openSettings().findChild<AvatarEditor*>();
    ASSERT_NE(avatar, nullptr);
    // The path is never opened, as the cut-out above ignores it and returns the prepared picture.
    avatar->chooseImage(u"base"_s, u"/pics/luna.png"_s);
    m_clock.advance(150);
    ASSERT_TRUE(waitUntil([&] {
        return findByAccessibleName<QPushButton>(avatar, u"Usar este avatar"_s)->isEnabled();
    }));
    // Counted just before the click, so that animations played by the start or the earlier XP are
    // left out.
    const qsizetype animations = m_animations.size();
    findByAccessibleName<QPushButton>(avatar, u"Usar este avatar"_s)->click();
    // The avatar has an XP count of its own that begins at 0, so the stage falls back from umbrel
    // to fantel. That is a change of avatar and not a step of growth, hence no animation.
    ASSERT_TRUE(waitUntil([&] { return core().species() == u"fantel"_s; }));
    EXPECT_EQ(core().progress().xp(), 0);
    EXPECT_EQ(m_animations.size(), animations) << "no evolution plays";
}

}  // namespace
