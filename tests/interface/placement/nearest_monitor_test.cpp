#include "placement/monitor.h"

#include <gtest/gtest.h>

namespace {

TEST(NearestMonitor, PicksTheClosestFullRectangleAndTheFirstOnATie) {
    const QList<Monitor> monitors = {
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1032)},
        {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
    };
    const struct {
        QPointF point;
        int expected;
    } cases[] = {
        {{100, 100}, 0},   {{2000, 100}, 1},  {{1920, 500}, 0},  // on the edge both share
        {{2500, 1050}, 1},  // 26 px below the second, 580 px right of the first
        {{1900, 1060}, 0},  // in the first's taskbar: the work area does not count
        {{-50, -3000}, 0}, {{4000, 1100}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        EXPECT_EQ(nearestMonitor(monitors, c.point), &monitors[c.expected]);
    }
    EXPECT_EQ(nearestMonitor({}, QPointF(0, 0)), nullptr);
}

}  // namespace
