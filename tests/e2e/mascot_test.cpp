#include "desktop.h"
#include "mascot_on_screen.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

using mascot_on_screen::litArea;

// Waits until the mascot rests where it starts: on the bottom edge of the work area (4 px of gap,
// the cell's own margin and the float of the idle animation between them), at the right, holding
// still there but for that float rather than passing by.
bool restsBottomRight(QRect& mascot) {
    const QRect screen = desktop::screen();
    return desktop::waitFor([&] {
        const QRect before = std::exchange(mascot, litArea());
        const QPoint moved = mascot.center() - before.center();
        return std::abs(moved.x()) <= 4 && std::abs(moved.y()) <= 4 &&
               mascot.bottom() >= screen.height() - 16 && mascot.left() > screen.width() - 300;
    });
}

TEST(Mascot, RestsBottomRightIsDraggedAndComesBackWhereItWasDropped) {
    QTemporaryDir home;
    QRect dropped;
    {
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        QRect mascot;
        ASSERT_TRUE(desktop::waitFor([&] { return !(mascot = litArea()).isEmpty(); }))
            << "the mascot shows";
        EXPECT_TRUE(restsBottomRight(mascot)) << "it rests at " << mascot.x() << "," << mascot.y()
                                              << " " << mascot.width() << "x" << mascot.height();
        EXPECT_LE(mascot.height(), 130);

        const QDateTime saved = companion.settingsSaved();
        mascot_on_screen::drag(mascot.center(), QPoint(700, 600), 5, 60);
        // The drag ends and the anchor is stored; the window settles meanwhile.
        ASSERT_TRUE(desktop::waitFor([&] { return companion.settingsSaved() != saved; }));
        ASSERT_TRUE(desktop::waitFor([&] { return !(dropped = litArea()).isEmpty(); }));
        EXPECT_LT(std::abs(dropped.center().x() - 700), 24) << "the mascot follows the pointer";
        EXPECT_LT(std::abs(dropped.center().y() - 600), 24);
    }
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    QRect back;
    ASSERT_TRUE(desktop::waitFor([&] {
        back = litArea();
        return std::abs(back.center().x() - dropped.center().x()) <= 8 &&
               std::abs(back.bottom() - dropped.bottom()) <= 8;
    })) << "after a restart the mascot stands where it was dropped";
}

TEST(Mascot, TakesClicksOnItselfAndLetsTheOthersThrough) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    const auto window = companion.waitForMainWindow();
    ASSERT_TRUE(window);
    QRect mascot;
    ASSERT_TRUE(restsBottomRight(mascot));

    WindowBelow below;
    ASSERT_TRUE(below.waitUntilShown()) << "the window below shows";

    // As a person does, the pointer arrives before it clicks: the window follows it meanwhile.
    desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(mascot.center().x()),
                  QString::number(mascot.center().y() + 10)});
    EXPECT_TRUE(desktop::waitFor([&] {
        const auto under = desktop::windowUnderPointer();
        return under && under->id == *window;
    })) << "over the mascot the companion takes the pointer";
    const QDateTime saved = companion.settingsSaved();
    desktop::run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(150);  // a person's click lasts a moment; the window manager's move loop takes
                        // over meanwhile
    desktop::run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    // A press on the mascot is a drag, which ends on its own and stores where the mascot stands.
    EXPECT_TRUE(desktop::waitFor([&] { return companion.settingsSaved() != saved; }));
    EXPECT_EQ(below.newClicks(), 0) << "the mascot takes a click on itself";

    desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(mascot.left() - 60),
                  QString::number(mascot.center().y())});
    EXPECT_TRUE(desktop::waitFor(WindowBelow::takesPointer))
        << "beside the mascot the pointer goes through";
    desktop::click(QPoint(mascot.left() - 60, mascot.center().y()));
    EXPECT_TRUE(desktop::waitFor([&] { return below.newClicks() == 1; }))
        << "a click beside it passes through";
}

}  // namespace
