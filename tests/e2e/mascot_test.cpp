#include "desktop.h"
#include "mascot_on_screen.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using mascot_on_screen::litArea;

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
        QTest::qWait(500);
        mascot = litArea();
        // Resting on the bottom edge of the work area (4 px of gap, the cell's own margin and the
        // float of the idle animation between them), at the right, 128 pixels tall at most.
        EXPECT_GE(mascot.bottom(), 1080 - 16);
        EXPECT_GT(mascot.left(), 1920 - 300);
        EXPECT_LE(mascot.height(), 130);

        mascot_on_screen::drag(mascot.center(), QPoint(700, 600), 5, 60);
        QTest::qWait(1500);  // the drag ends, the window settles and the anchor is stored
        dropped = litArea();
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
    ASSERT_TRUE(companion.waitForMainWindow());
    QRect mascot;
    ASSERT_TRUE(desktop::waitFor([&] { return !(mascot = litArea()).isEmpty(); }));
    QTest::qWait(500);
    mascot = litArea();

    // A window of another program lies below, over the whole screen, and prints the clicks it gets.
    QProcess below;
    below.start(QStringLiteral("xev"),
                {QStringLiteral("-geometry"), QStringLiteral("1920x1040+0+40"),
                 QStringLiteral("-event"), QStringLiteral("button")});
    ASSERT_TRUE(below.waitForStarted());
    QTest::qWait(1000);
    const auto clicksBelow = [&] {
        below.waitForReadyRead(200);
        return QString::fromUtf8(below.readAllStandardOutput()).count(u"ButtonPress event");
    };
    clicksBelow();

    // As a person does, the pointer arrives before it clicks: the window follows it meanwhile.
    desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(mascot.center().x()),
                  QString::number(mascot.center().y() + 10)});
    QTest::qWait(300);
    desktop::run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(150);  // a person's click lasts a moment; the window manager's move loop takes
                        // over meanwhile
    desktop::run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(1700);  // a press on the mascot is a drag that ends on its own
    EXPECT_EQ(clicksBelow(), 0) << "the mascot takes a click on itself";

    desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(mascot.left() - 60),
                  QString::number(mascot.center().y())});
    QTest::qWait(300);
    desktop::click(QPoint(mascot.left() - 60, mascot.center().y()));
    EXPECT_TRUE(desktop::waitFor([&] { return clicksBelow() == 1; }, 3000))
        << "a click beside it passes through";
    below.kill();
    below.waitForFinished();
}

}  // namespace
