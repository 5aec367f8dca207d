#include "mascot/mascot_scale.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The shipped sheets draw 4 sheet pixels per art pixel.
constexpr int kShippedPixelSize = 4;

TEST(MascotScaleTest, ShippedSheetsKeepTheirSpriteSizeOnEveryDisplay) {
    struct Stage {
        QString species;
        int frameSize;
        double spriteAt50;
        double spriteAt100;
        double spriteAt200;
        int canvasAt100OnRatio15;
    };
    const Stage stages[] = {
        {QStringLiteral("fantel"), 256, 64, 128, 256, 192},
        {QStringLiteral("umbrel"), 256, 80, 160, 320, 240},
        {QStringLiteral("nocten"), 384, 96, 192, 384, 288},
        {QStringLiteral("vortel"), 384, 96, 192, 384, 288},
        {QStringLiteral("colosel"), 512, 128, 256, 512, 384},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.species.toStdString());
        const double factor = stageSizeFactor(stage.species);
        const std::pair<double, double> sizes[] = {
            {50, stage.spriteAt50}, {100, stage.spriteAt100}, {200, stage.spriteAt200}};
        for (const auto& [percent, sprite] : sizes) {
            // Ratios whose products are not exact in binary included: the size must not
            // drift, or a move between displays would resize the window for nothing.
            for (const double ratio : {1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.25}) {
                const MascotScale scale =
                    mascotScale(factor, percent, ratio, stage.frameSize, kShippedPixelSize);
                EXPECT_EQ(scale.spriteSize, sprite) << percent << " % at ratio " << ratio;
            }
        }
        const MascotScale onRatio15 =
            mascotScale(factor, 100, 1.5, stage.frameSize, kShippedPixelSize);
        EXPECT_EQ(qRound(stage.frameSize * onRatio15.deviceScale), stage.canvasAt100OnRatio15);
    }
}

TEST(MascotScaleTest, CrispScalesSnapToWholeOrQuarterDevicePixels) {
    const std::pair<double, double> cases[] = {{0.6, 1},    {1.1, 1},   {1.2, 1.25}, {1.87, 2},
                                               {2.2, 2.25}, {2.6, 2.5}, {3.0, 3},    {0.3, 1}};
    for (const auto& [wanted, snapped] : cases)
        EXPECT_EQ(snapCrispScale(wanted), snapped) << wanted;
}

TEST(MascotScaleTest, CrispSheetsAreDrawnAtTheSnappedScale) {
    // 100 % at ratio 1.1 wants 2.2 device pixels per art pixel and gets 2.25; the sprite follows
    // the snapped scale, so it is slightly larger than on a ratio-1 display.
    const MascotScale scale = mascotScale(1, 100, 1.1, 64, 1);
    EXPECT_EQ(scale.deviceScale, 2.25);
    EXPECT_DOUBLE_EQ(scale.layoutScale, 2.25 / 1.1);
    EXPECT_DOUBLE_EQ(scale.spriteSize, 64 * 2.25 / 1.1);

    // Small sizes never go below one device pixel per art pixel.
    EXPECT_EQ(mascotScale(1, 50, 1, 64, 1).deviceScale, 1);
}

TEST(MascotScaleTest, FantelOnARatio125DisplayFillsOneDevicePixelPerCanvasPixel) {
    const MascotScale scale = mascotScale(stageSizeFactor(u"fantel"), 100, 1.25, 256, 4);
    EXPECT_EQ(256 * scale.deviceScale, 160);
    EXPECT_EQ(scale.spriteSize, 128);
}

TEST(MascotScaleTest, TheHitBoxIsTheArtBoundsAtTheLayoutScale) {
    const double fantel = mascotScale(stageSizeFactor(u"fantel"), 100, 1, 256, 4).layoutScale;
    EXPECT_EQ(hitBoxRect(QRect(52, 12, 188, 236), fantel), QRectF(26, 6, 94, 118));

    const double umbrel = mascotScale(stageSizeFactor(u"umbrel"), 100, 1, 256, 4).layoutScale;
    EXPECT_EQ(umbrel, 0.625);
    EXPECT_EQ(hitBoxRect(QRect(39, 4, 201, 237), umbrel), QRectF(24.375, 2.5, 125.625, 148.125));
}

}  // namespace
