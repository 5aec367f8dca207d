#include "placement/screen_mapping.h"

#include <gtest/gtest.h>

namespace {

// A 1920 x 1080 screen at 100 % and, to its right, a 2560 x 1440 one at 200 %, which Qt places
// at its physical corner with half its size.
const ScreenScale kLeft{QRect(0, 0, 1920, 1080), 1};
const ScreenScale kRight{QRect(1920, 0, 1280, 720), 2};
const QList<ScreenScale> kScreens{kLeft, kRight};

TEST(ScreenMapping, ConvertsAboutTheOriginOfTheScreenAPointIsOn) {
    EXPECT_EQ(toPhysical(QPoint(100, 100), kLeft), QPoint(100, 100));
    EXPECT_EQ(toPhysical(QPoint(2020, 100), kRight), QPoint(2120, 200));
    EXPECT_EQ(toLogical(QPoint(2120, 200), kRight), QPoint(2020, 100));
    EXPECT_EQ(toLogical(QPoint(2121, 201), kRight), QPoint(2021, 101));  // halves upward
    EXPECT_EQ(toPhysical(kRight.geometry, kRight), QRect(1920, 0, 2560, 1440));
    EXPECT_EQ(toPhysical(QRect(1920, 20, 1280, 680), kRight), QRect(1920, 40, 2560, 1360));
}

TEST(ScreenMapping, FindsTheScreenInEitherUnit) {
    // Physically on the right screen, but beyond its device-independent extent.
    EXPECT_EQ(&screenAtPhysical(QPoint(2500, 1000), kScreens, kLeft), &kScreens[1]);
    EXPECT_EQ(&screenAtLogical(QPoint(2500, 1000), kScreens, kLeft), &kLeft);
    EXPECT_EQ(&screenAtLogical(QPoint(2500, 700), kScreens, kLeft), &kScreens[1]);
    EXPECT_EQ(&screenAtPhysical(QPoint(-10, 5), kScreens, kRight), &kRight);
}

}  // namespace
