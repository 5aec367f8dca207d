/*
 * Drives a real MascotView inside a window on screens of different pixel ratios and checks what it
 * draws, which signals it sends and when its animation runs. Rig builds the window and records
 * sprite sizes and interactive regions as the view's signals arrive; the MascotViewTest fixture
 * supplies the settings, a hand-driven clock and a sheet loader. Without a stored avatar the
 * loader serves the shipped sheets, which tests wait for. After storeAvatar() the sheets come from
 * builds that a test finishes itself through m_builds, so it decides when a sheet arrives or
 * fails.
 */
#include "mascot/mascot_view.h"
#include "avatar/avatar_store.h"
#include "fixture_sheet.h"
#include "hit_regions/hit_regions_reporter.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "mascot/sheet_loader.h"
#include "mascot/sprite_canvas.h"
#include "settings/settings_store.h"
#include "test_screens.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window holding the mascot at its bottom, as the stage does, recording what the view hands
// out.
struct Rig {
    // The recorders are connected before a species is set, so the first size and the first layout
    // are caught too. The lambdas capture this, so a Rig has to stay where it was built.
    Rig(SheetLoader& loader, Clock& clock, QPoint at) {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(QRect(at, QSize(600, 700)));
        auto* layout = new QVBoxLayout(&window);
        view = new MascotView(loader, clock);
        layout->addWidget(view, 0, Qt::AlignHCenter | Qt::AlignBottom);
        QObject::connect(view, &MascotView::spriteSizeChanged, &window,
                         [this](double size) { sizes.append(size); });
        QObject::connect(view, &MascotView::laidOut, &window,
                         [this] { reported.append(interactiveRegions(window)); });
    }

    void show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Returns as soon as the view has a sheet of any stage, so it only serves to wait for the
    // first one. After a change of stage the old sheet is still on show and this would return at
    // once.
    void waitForSheet() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->sheet() != nullptr; }, 10'000));
    }

    // The hit box in window coordinates, grown as reported.
    QRectF reportedHitBox() const {
        const QWidget* box = view->hitBox();
        return QRectF(box->mapTo(&window, QPoint(0, 0)), box->size()).adjusted(-4, -4, 4, 4);
    }

    QWidget window;
    MascotView* view;
    QList<double> sizes;
    QList<QList<QRectF>> reported;
};

class MascotViewTest : public ::testing::Test {
protected:
    // The avatar holds an image for fantel only, yet tests that store it also rely on the loader
    // asking for builds of umbrel and nocten.
    void storeAvatar() {
        CustomAvatar avatar{QStringLiteral("Luna"), false, {}, {}};
        avatar.stages.insert(QStringLiteral("fantel"),
                             {QStringLiteral("data:image/webp;base64,x"), {}, {}, {}});
        ASSERT_TRUE(saveCustomAvatar(m_settings, avatar));
    }

    // The order of these members matters: the settings file lies in m_dir, and the loader uses
    // m_settings and writes into m_builds. Members are destroyed in reverse, so the loader goes
    // before what it refers to.
    ManualClock m_clock;
    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(QStringLiteral("settings.json"))};
    // Loads the last custom avatar sheet for a stage, left to the test to finish.
    QHash<QString, std::shared_ptr<PendingSheet>> m_builds;
    SheetLoader m_loader{m_settings, QStringLiteral(":/sprites"),
                         [this](const CustomAvatar&, const QString& stage) {
                             auto pending = std::make_shared<PendingSheet>();
                             // A second build of the same stage replaces the first one here, so a
                             // test reaches the newest by the stage name. A stage that was never
                             // asked for gives a null pointer.
                             m_builds.insert(stage, pending);
                             return pending;
                         }};
};

TEST_F(MascotViewTest, ShowsAShippedSheetAtItsSizeWithTheHitBoxOverTheArt) {
    struct Case {
        QString species;
        QPoint screen;
        int canvasPixels;
        double sprite;
        QRect hitBox;
    };
    const Case cases[] = {
        // 1.25 device pixels per pixel: 160 canvas pixels shown on 128 pixels.
        {QStringLiteral("fantel"), kOnRatio125, 160, 128, QRect(26, 6, 94, 118)},
        // The art bounds [39, 4, 201, 237] at 0.625, rounded.
        {QStringLiteral("umbrel"), kOnRatio1, 160, 160, QRect(24, 3, 126, 148)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species.toStdString());
        Rig rig(m_loader, m_clock, c.screen);
        rig.show();
        // Until a sheet arrives the view takes no room and has no hit box, so a shown window has
        // nothing of the mascot to click.
        EXPECT_EQ(rig.view->size(), QSize(0, 0));
        EXPECT_EQ(rig.view->hitBox(), nullptr);

        rig.view->setSpecies(c.species);
        rig.waitForSheet();

        // A list with a single entry also proves that the size was sent once, not once per step of
        // loading and layout.
        EXPECT_EQ(rig.sizes, QList<double>{c.sprite});
        EXPECT_EQ(rig.view->size(), QSize(c.sprite, c.sprite));
        EXPECT_EQ(rig.view->canvas().pixelSize(), QSize(c.canvasPixels, c.canvasPixels));
        EXPECT_EQ(rig.view->canvas().geometry(), rig.view->rect());
        // Both sheets have frames of 256 pixels drawn on 160 canvas pixels, so the art is scaled
        // by 0.625 and needs smoothing.
        EXPECT_TRUE(rig.view->canvas().smoothing());

        const QWidget* box = rig.view->hitBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->geometry(), c.hitBox);
        EXPECT_TRUE(isInteractive(*box));
        EXPECT_EQ(box->cursor().shape(), Qt::OpenHandCursor);
        // Reported once, with the mascot already standing where it is shown.
        ASSERT_EQ(rig.reported.size(), 1);
        EXPECT_EQ(rig.reported[0], QList<QRectF>{rig.reportedHitBox()});
        // reportedHitBox() reads the live position, so comparing again after the pending events
        // catches a hit box that moves once its region has been handed out.
        QApplication::processEvents();
        EXPECT_EQ(rig.reported[0], QList<QRectF>{rig.reportedHitBox()});
    }
}

TEST_F(MascotViewTest, ALateSheetOfAStageLeftMeanwhileIsDropped) {
    storeAvatar();
    Rig rig(m_loader, m_clock, kOnRatio1);
    rig.view->setSpecies(QStringLiteral("umbrel"));
    const SheetPtr umbrel = fixtureSheet(16, 4);
    // The 16 pixel frame at umbrel's layout scale of 0.625 gives the sprite size of 10 expected
    // below.
    m_builds.value(QStringLiteral("umbrel"))->finish({umbrel, {}});
    rig.waitForSheet();
    EXPECT_EQ(rig.sizes, QList<double>{10});

    // Going to nocten and straight back leaves the nocten build pending while umbrel is the wanted
    // stage again.
    rig.view->setSpecies(QStringLiteral("nocten"));
    rig.view->setSpecies(QStringLiteral("umbrel"));
    QApplication::processEvents();
    m_builds.value(QStringLiteral("nocten"))->finish({fixtureSheet(24, 4), {}});
    // Gives a queued delivery the chance to arrive. Without it the checks below could pass merely
    // because the nocten sheet had not reached the view yet.
    QApplication::processEvents();

    // Compares the pointers, so another sheet of the same size would fail as well. An accepted
    // nocten sheet would also have added a second size.
    EXPECT_EQ(rig.view->sheet(), umbrel);
    EXPECT_EQ(rig.sizes, QList<double>{10});
    EXPECT_EQ(rig.reported.size(), 1);
}

TEST_F(MascotViewTest, WhileTheNextStageLoadsTheSheetOnShowKeepsItsOwnSizeFactor) {
    Rig rig(m_loader, m_clock, kOnRatio1);
    rig.view->setSpecies(QStringLiteral("umbrel"));
    rig.waitForSheet();
    const SheetPtr umbrel = rig.view->sheet();

    // The umbrel art is still on show at 200 %: drawn with its own factor of 1.25, not with the
    // factor of the stage that is loading.
    rig.view->setSpecies(QStringLiteral("fantel"));
    rig.view->setSizePercent(200);
    // No events are processed since the change of species, so the fantel sheet is still on its way
    // here. With the factor of fantel the umbrel frame would have come out at 256 instead of 320.
    EXPECT_EQ(rig.view->sheet(), umbrel);
    EXPECT_EQ(rig.sizes, (QList<double>{160, 320}));

    // Waits for a sheet other than umbrel's, as waitForSheet() would be content with the one on
    // show. Fantel then takes the 200 % set meanwhile: 256 * 0.5 * 2 = 256.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view->sheet() != umbrel; }, 10'000));
    EXPECT_EQ(rig.sizes, (QList<double>{160, 320, 256}));
}

TEST_F(MascotViewTest, AFailedLoadIsLoggedAndKeepsTheSheetOnShow) {
    storeAvatar();
    Rig rig(m_loader, m_clock, kOnRatio1);
    rig.view->setSpecies(QStringLiteral("nocten"));
    const SheetPtr nocten = fixtureSheet(16, 4);
    m_builds.value(QStringLiteral("nocten"))->finish({nocten, {}});
    rig.waitForSheet();

    // A new avatar whose sheet cannot be built.
    m_loader.clearSheetCache();
    // With the cache emptied, the new version makes the loader start another build, which takes
    // the place of the finished one in m_builds.
    rig.view->setAvatarVersion(1);
    // Starts capturing only now, so warnings from the setup do not count towards the single one
    // expected, and lives past processEvents() to catch one logged on delivery.
    LogCapture log;
    m_builds.value(QStringLiteral("nocten"))->finish({nullptr, QStringLiteral("broken image")});
    QApplication::processEvents();

    EXPECT_EQ(rig.view->sheet(), nocten);
    EXPECT_EQ(rig.sizes.size(), 1);
    ASSERT_EQ(log.warnings().size(), 1);
    EXPECT_TRUE(log.warnings()[0].contains(QStringLiteral("broken image")))
        << log.warnings()[0].toStdString();
}

TEST_F(MascotViewTest, ARightClickOpensTheMenuAndNoOtherContextMenu) {
    Rig rig(m_loader, m_clock, kOnRatio1);
    // Stands for any widget behind the mascot that would open a menu of its own.
    rig.window.setContextMenuPolicy(Qt::CustomContextMenu);
    int windowMenus = 0;
    QObject::connect(&rig.window, &QWidget::customContextMenuRequested, &rig.window,
                     [&windowMenus] { ++windowMenus; });
    QSignalSpy menus(rig.view, &MascotView::menuRequested);
    QSignalSpy drags(rig.view, &MascotView::dragRequested);
    // The window has to be shown before the first click, because windowHandle() is null until the
    // native window exists.
    rig.show();
    rig.view->setSpecies(QStringLiteral("fantel"));
    rig.waitForSheet();

    // Clicked through the window, as the system delivers them, so Qt turns them into context
    // menu requests.
    const auto rightClick = [&rig](QPoint at) {
        QTest::mouseClick(rig.window.windowHandle(), Qt::RightButton, {}, at);
    };
    // The mascot stands at the bottom centre, so this corner is bare window. The click is the
    // control: without it, a count that stays put below could just mean that no context menu
    // request is ever made.
    rightClick(QPoint(5, 5));
    ASSERT_EQ(windowMenus, 1);  // right clicks do reach the window here

    const QWidget* box = rig.view->hitBox();
    rightClick(box->mapTo(&rig.window, box->rect().center()));
    EXPECT_EQ(menus.count(), 1);
    // Still the 1 from the control click: the press on the hit box became a menuRequested and went
    // no further up to the window.
    EXPECT_EQ(windowMenus, 1);
    EXPECT_EQ(drags.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MascotViewTest, OnlyAPrimaryPressAsksForADrag) {
    Rig rig(m_loader, m_clock, kOnRatio1);
    QSignalSpy drags(rig.view, &MascotView::dragRequested);
    rig.show();
    rig.view->setSpecies(QStringLiteral("fantel"));
    rig.waitForSheet();

    // The middle button goes first, while the count is still 0, so the single drag at the end can
    // only come from the left press.
    QTest::mousePress(rig.view->hitBox(), Qt::MiddleButton);
    QTest::mouseRelease(rig.view->hitBox(), Qt::MiddleButton);
    EXPECT_EQ(drags.count(), 0);
    QTest::mousePress(rig.view->hitBox(), Qt::LeftButton);
    QTest::mouseRelease(rig.view->hitBox(), Qt::LeftButton);
    EXPECT_EQ(drags.count(), 1);
}

// The view tells requests apart by their pointer, not by their content. The same shared pointer
// leaves the animation running, while a copy with equal fields counts as a new request and starts
// again at frame 0.
TEST_F(MascotViewTest, HandingTheSameRequestAgainDoesNotReplayIt) {
    Rig rig(m_loader, m_clock, kOnRatio1);
    rig.show();
    rig.view->setSpecies(QStringLiteral("fantel"));
    rig.waitForSheet();

    const auto talk = std::make_shared<const AnimationRequest>(
        AnimationRequest{QStringLiteral("talk"), false, {}});
    rig.view->setAnimation(talk);
    // One frame lasts 1000 / 8 = 125 ms, so this step lands exactly on frame 1.
    m_clock.advance(125);  // talk runs at 8 frames a second
    ASSERT_EQ(rig.view->player().frame(), 1);

    rig.view->setAnimation(talk);
    EXPECT_EQ(rig.view->player().frame(), 1);

    rig.view->setAnimation(std::make_shared<const AnimationRequest>(*talk));
    EXPECT_EQ(rig.view->player().frame(), 0);
}

TEST_F(MascotViewTest, MovingToADisplayOfAnotherRatioRedrawsAndReportsTheSameSizeAgain) {
    Rig rig(m_loader, m_clock, kOnRatio1);
    rig.show();
    rig.view->setSpecies(QStringLiteral("fantel"));
    rig.waitForSheet();
    ASSERT_EQ(rig.view->canvas().pixelSize(), QSize(128, 128));

    rig.window.move(kOnRatio15);
    ASSERT_TRUE(QTest::qWaitFor([&rig] { return rig.view->devicePixelRatioF() == 1.5; }));

    // The sprite keeps its 128 layout pixels, which take 128 * 1.5 = 192 device pixels on this
    // screen. At 200 % below it is 256 layout pixels and 384 device pixels.
    EXPECT_EQ(rig.view->canvas().pixelSize(), QSize(192, 192));
    EXPECT_EQ(rig.view->size(), QSize(128, 128));
    // The size is sent again although its value is unchanged, so a listener must not take each
    // signal for a new size.
    EXPECT_EQ(rig.sizes, (QList<double>{128, 128}));
    // Nothing moved inside the window; its resize brings the next report.
    EXPECT_EQ(rig.reported.size(), 1);

    rig.view->setSizePercent(200);
    EXPECT_EQ(rig.sizes, (QList<double>{128, 128, 256}));
    EXPECT_EQ(rig.view->canvas().pixelSize(), QSize(384, 384));
    EXPECT_EQ(rig.reported.size(), 2);
}

// Reads the pause from the clock: a running animation keeps one timer pending and a paused one
// keeps none, so a hidden mascot causes no wake-ups.
TEST_F(MascotViewTest, TheAnimationPausesWhileTheWindowIsHiddenOrMinimised) {
    Rig rig(m_loader, m_clock, kOnRatio1);
    rig.view->setSpecies(QStringLiteral("fantel"));
    rig.waitForSheet();
    EXPECT_EQ(m_clock.pendingTimers(), 0);  // not shown yet

    rig.show();
    EXPECT_EQ(m_clock.pendingTimers(), 1);
    rig.window.showMinimized();
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    rig.window.showNormal();
    EXPECT_EQ(m_clock.pendingTimers(), 1);
    rig.window.hide();
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

}  // namespace
