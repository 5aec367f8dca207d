#include "mascot/compact_sheet_image.h"

#include <QImageReader>

#include <gtest/gtest.h>

namespace {

QImage asPremultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every shipped sheet is kept in 8 bits and gives back exactly the pixels of its file.
TEST(CompactSheetImage, KeepsTheShippedSheetsExactInAQuarterOfTheMemory) {
    for (const char* stage : {"fantel", "umbrel", "nocten", "vortel", "colosel"}) {
        SCOPED_TRACE(stage);
        const QImage file =
            QImageReader(
                QStringLiteral(CHISPIN_SPRITES_DIR "/%1/sheet.png").arg(QLatin1String(stage)))
                .read();
        ASSERT_FALSE(file.isNull());
        const QImage kept = compactSheetImage(file);
        EXPECT_EQ(kept.format(), QImage::Format_Indexed8);
        EXPECT_EQ(asPremultiplied(kept), asPremultiplied(file));
    }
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

}  // namespace
