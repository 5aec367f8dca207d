#include "mascot/compact_sheet_image.h"

#include <gtest/gtest.h>

namespace {

QImage asPremultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Half-transparent colours keep their alpha; past 256 colours the sheet stays 32-bit, unchanged.
TEST(CompactSheetImage, KeepsAlphaAndFallsBackBeyond256Colours) {
    QImage few(16, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x)
        few.setPixel(x, 0, qRgba(200, 100, x * 16, x * 17));
    const QImage keptFew = compactSheetImage(few);
    EXPECT_EQ(keptFew.format(), QImage::Format_Indexed8);
    EXPECT_EQ(asPremultiplied(keptFew), asPremultiplied(few));

    QImage many(300, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 300; ++x)
        many.setPixel(x, 0, qRgba(x % 256, x / 256, 7, 255));
    const QImage keptMany = compactSheetImage(many);
    EXPECT_EQ(keptMany.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(keptMany, asPremultiplied(many));
}

// Squares of one colour are found only when every square is one colour and they tile the image.
TEST(CompactSheetImage, FindsUniformBlocks) {
    QImage blocks(8, 4, QImage::Format_ARGB32);
    blocks.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            blocks.setPixel(x, y, qRgba(10, 20, 30, 128));
    EXPECT_EQ(uniformBlockSize(blocks, 4), 4);
    EXPECT_EQ(uniformBlockSize(blocks, 1), 1);
    EXPECT_EQ(uniformBlockSize(blocks, 3), 1) << "3 does not tile 8 × 4";
    QImage speck = blocks;
    speck.setPixel(5, 2, qRgba(10, 20, 31, 128));
    EXPECT_EQ(uniformBlockSize(speck, 4), 1);
}

}  // namespace
