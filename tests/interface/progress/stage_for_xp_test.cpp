/*
 * Checks the mapping from XP to companion stage on both sides of every threshold.
 */
#include "companion/stage_for_xp.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

// A threshold belongs to the stage it opens: 99 is still `fantel`, 100 is already `umbrel`.
// Negative XP falls back to the first stage, and the last has no upper end.
TEST(StageForXpTest, EachStageBeginsExactlyAtItsThreshold) {
    const StageInfo fantel{QStringLiteral("fantel"), 0, 100};
    const StageInfo umbrel{QStringLiteral("umbrel"), 100, 300};
    const StageInfo nocten{QStringLiteral("nocten"), 300, 700};
    const StageInfo vortel{QStringLiteral("vortel"), 700, 1500};
    const StageInfo colosel{QStringLiteral("colosel"), 1500, std::nullopt};
    const struct {
        qint64 xp;
        StageInfo stage;
    } cases[] = {
        {-10, fantel},  {0, fantel},     {99, fantel},      {100, umbrel},
        {299, umbrel},  {300, nocten},   {699, nocten},     {700, vortel},
        {1499, vortel}, {1500, colosel}, {99'999, colosel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stageForXp(c.xp), c.stage) << c.xp;
}

}  // namespace
