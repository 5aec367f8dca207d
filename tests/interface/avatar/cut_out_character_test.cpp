/*
 * Draws pictures whose figure has a known place, runs the whole cut-out on them from a file, and
 * measures the WebP that comes back. The fixture saves the picture and takes the result; outputOf
 * then decodes the data URL and checks what holds for every successful cut-out. As the work is
 * done at 1024 pixels and the result is halved, positions and sizes in the output can be computed
 * from the drawing. The backgrounds go from flat colours to gradients, noise and a large JPEG
 * photo, and the sizes go down to a single pixel.
 */
#include "avatar/cut_out_character.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected word for word when clearing the background leaves nothing visible.
const QString kEmptyMessage =
    QStringLiteral("No encontré el personaje: la imagen quedó vacía. Baja la limpieza del fondo.");

class CutOutCharacterTest : public ::testing::Test {
protected:
    CutOutResult cutOut(const QImage& picture, int tolerance = kDefaultCutOutTolerance,
                        const char* format = "PNG") {
        // The name has no extension, so save needs the format spelled out and the cut-out has only
        // the content to go by. Each call overwrites the same file, which works because the result
        // is taken before returning.
        const QString path = m_dir.filePath(QStringLiteral("picture"));
        EXPECT_TRUE(picture.save(path, format, 95));
        return cutOutCharacter(path, tolerance).result();
    }

    QTemporaryDir m_dir;
};

// The cut-out's picture, checked to be a WebP of at most 512 pixels on its longer side.
QImage outputOf(const CutOutResult& result) {
    EXPECT_EQ(result.error, QString());
    EXPECT_TRUE(result.dataUrl.startsWith(u"data:image/webp;base64,"));
    const QByteArray bytes = QByteArray::fromBase64(result.dataUrl.section(u',', 1).toLatin1());
    QBuffer buffer;
    // The buffer stays closed here: setData does nothing on an open one, and QImageReader opens it
    // for reading itself.
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "webp");
    // ARGB32 keeps colours unmultiplied by alpha, so the tests can read the channels of a pixel
    // directly.
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    EXPECT_LE(std::max(image.width(), image.height()), 512);
    return image;
}

// Where a point of a 1024-pixel-wide test picture lands in the cut-out of `figure`.
QPoint inOutput(const TestFigure& figure, QPoint point) {
    // The output begins at the character's top left corner and is half the size: a point 200 right
    // of that corner and 100 below it lands at (100, 50).
    return (point - figure.character.topLeft()) / 2;
}

// Tells how far one channel stands above the stronger of the other two; the remainders pick those
// two, 2 and 0 for green. Pure green gives 255, any grey gives 0, and a colour led by another
// channel gives a negative number.
int spill(QRgb pixel, int dominant) {
    const int channels[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    return channels[dominant] -
           std::max(channels[(dominant + 1) % 3], channels[(dominant + 2) % 3]);
}

struct Background {
    // The dominant channel is -1 where the background is no coloured screen, which skips the tint
    // check.
    const char* name;
    QColor colour;
    bool gapsCleared;
    int dominant;  // 0, 1, 2 for a coloured screen's red, green, blue
};

TEST_F(CutOutCharacterTest, TheCharacterIsCutFromPlainBackgrounds) {
    // A clear background leaves its enclosed gaps clear: they were never part of the character.
    const Background cases[] = {{"white", QColor(255, 255, 255), false, -1},
                                {"grey", QColor(128, 128, 128), false, -1},
                                {"transparent", QColor(0, 0, 0, 0), true, -1},
                                {"green", QColor(0, 255, 0), true, 1},
                                {"blue", QColor(20, 40, 230), true, 2}};
    for (const Background& background : cases) {
        SCOPED_TRACE(background.name);
        const TestFigure figure = drawTestFigure(background.colour);
        const QImage out = outputOf(cutOut(figure.picture));
        // Two pixels of slack allow for soft edges after the scaling.
        EXPECT_NEAR(out.width(), figure.character.width() / 2, 2);
        EXPECT_NEAR(out.height(), figure.character.height() / 2, 2);

        EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
        const QRgb eye = out.pixel(inOutput(figure, figure.eye));
        EXPECT_EQ(qAlpha(eye), 255);
        EXPECT_GT(qGray(eye), 230) << "white eyes survive";
        EXPECT_EQ(qAlpha(out.pixel(inOutput(figure, figure.body))), 255);
        // Compares two truths, so a gap that is wrongly cleared on white fails just as one that is
        // wrongly kept on green.
        EXPECT_EQ(qAlpha(out.pixel(inOutput(figure, figure.ringHole))) == 0,
                  background.gapsCleared);

        if (background.dominant < 0)
            continue;
        // No visible pixel keeps the screen's tint (allowing for lossy compression).
        int worst = -255;
        // The search starts at -255, the lowest spill there can be. Pixels at half opacity or less
        // are left out, as faint edges hardly show their colour.
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                if (qAlpha(out.pixel(x, y)) > 128)
                    worst = std::max(worst, spill(out.pixel(x, y), background.dominant));
            }
        }
        // The first 40 is the spill that is left alone inside the figure; the other 12 are for the
        // compression.
        EXPECT_LE(worst, 40 + 12);
    }
}

// Backgrounds of a photo or a scan: shades that vary within the tolerance go as a whole. On black,
// the figure's dark outline and ring are within the tolerance too and go with it.
TEST_F(CutOutCharacterTest, BackgroundsThatVaryWithinTheToleranceGoWhole) {
    const QSize size(1024, 768);
    QImage gradient(size, QImage::Format_ARGB32);
    for (int x = 0; x < size.width(); ++x) {
        // Dividing by the width less one makes the last column reach the full 30, so the red
        // channel runs from 200 to 230.
        const int shade = 30 * x / (size.width() - 1);
        for (int y = 0; y < size.height(); ++y)
            gradient.setPixel(x, y, qRgb(200 + shade, 205 + shade, 215 + shade));
    }
    QImage noise(size, QImage::Format_ARGB32);
    // The fixed seed gives the same noise on every run. The upper bound is excluded, so each
    // channel moves by -15 to 15.
    QRandomGenerator random(11);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            noise.setPixel(x, y, qRgb(110 + random.bounded(-15, 16), 170 + random.bounded(-15, 16),
                                      130 + random.bounded(-15, 16)));
    struct Case {
        const char* name;
        QImage background;
        bool darkKept;
    };
    const Case cases[] = {{"gradient", gradient, true},
                          {"noise", noise, true},
                          {"black", filledPicture(size, Qt::black), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestFigure figure = drawTestFigure(c.background);
        const QImage out = outputOf(cutOut(figure.picture));
        // These are counted over the whole output because on black the box shrinks with the lost
        // outline, and inOutput no longer points at the right places.
        int opaque = 0;
        int white = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb pixel = out.pixel(x, y);
                opaque += qAlpha(pixel) == 255 ? 1 : 0;
                white += qAlpha(pixel) == 255 && qGray(pixel) > 230 ? 1 : 0;
            }
        // The character's body fills most of its box; background left over would fill the rest.
        EXPECT_LT(opaque, out.width() * out.height() * 9 / 10);
        EXPECT_GT(white, 800) << "the white eyes survive";
        EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(out.pixel(out.width() - 1, out.height() - 1)), 0);
        if (c.darkKept) {
            EXPECT_NEAR(out.width(), figure.character.width() / 2, 2);
            EXPECT_NEAR(out.height(), figure.character.height() / 2, 2);
            EXPECT_EQ(qAlpha(out.pixel(inOutput(figure, figure.eye))), 255);
            EXPECT_EQ(qAlpha(out.pixel(inOutput(figure, figure.body))), 255);
        } else {
            // The box must be narrower by more than the slack allowed above, or the ring might
            // still be there.
            EXPECT_LT(out.width(), figure.character.width() / 2 - 2) << "the ring goes";
        }
    }
}

TEST_F(CutOutCharacterTest, TheToleranceDecidesWhatCountsAsBackground) {
    // A light grey square 42 away from the grey background.
    QImage picture = filledPicture(QSize(1024, 1024), QColor(128, 128, 128));
    // The unnamed painter ends with this statement, so the picture is free to be saved right
    // after.
    QPainter(&picture).fillRect(QRect(300, 400, 200, 100), QColor(170, 170, 170));
    // The square differs by 170 - 128 = 42: it stays at a tolerance of 40, and its 200 × 100
    // pixels are halved to 100 × 50. At 60 it counts as background and nothing is left.
    const QImage kept = outputOf(cutOut(picture, 40));
    EXPECT_EQ(kept.size(), QSize(100, 50));
    EXPECT_EQ(cutOut(picture, 60).error, kEmptyMessage);
}

TEST_F(CutOutCharacterTest, TinyPicturesAreWorkedWithoutSamplingOutside) {
    struct Tiny {
        QSize size;
        QRect character;  // empty for a picture of background only
    };
    // The thin pictures test the rounding: one pixel of 4000 × 1 would scale to 0.256, so the
    // short side must be held at one pixel, both at working size and after the halving.
    const Tiny cases[] = {{{1, 1}, {}},
                          {{4, 4}, {1, 1, 2, 2}},
                          {{4000, 1}, {1800, 0, 400, 1}},
                          {{1, 4000}, {0, 1800, 1, 400}}};
    for (const Tiny& tiny : cases) {
        SCOPED_TRACE(testing::Message() << tiny.size.width() << "×" << tiny.size.height());
        QImage picture = filledPicture(tiny.size, Qt::white);
        if (!tiny.character.isEmpty())
            QPainter(&picture).fillRect(tiny.character, Qt::black);
        const CutOutResult result = cutOut(picture);
        if (tiny.character.isEmpty())
            EXPECT_EQ(result.error, kEmptyMessage);
        else
            EXPECT_FALSE(outputOf(result).isNull());
    }
}

TEST_F(CutOutCharacterTest, ALargePhotoLosesItsBackgroundAndKeepsTheFigure) {
    // A radial gradient with noise behind a shaded, many-coloured figure, as a 4000 × 3000 JPEG.
    const QSize size(4000, 3000);
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    const QPointF centre(2000, 1500);
    // The distance from the centre to a corner, 2500, so that the fade runs from 0 to 1.
    const double farthest = std::hypot(2000.0, 1500.0);
    for (int y = 0; y < size.height(); ++y) {
        // RGB32 stores each pixel as a QRgb, so whole lines can be written directly, which matters
        // for twelve million pixels.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double fade = std::hypot(x - centre.x(), y - centre.y()) / farthest;
            const int noise = random.bounded(-6, 7);
            // The level stays between 194 and 231 with the noise, and blue at 239 or less, so no
            // channel overflows.
            const int level = static_cast<int>(225 - 25 * fade) + noise;
            line[x] = qRgb(level, level, level + 8);
        }
    }
    const QRect figure(1200, 700, 1600, 1800);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(figure.topLeft(), figure.bottomRight());
    shade.setColorAt(0, QColor(240, 130, 30));
    shade.setColorAt(0.5, QColor(150, 40, 160));
    shade.setColorAt(1, QColor(40, 60, 120));
    painter.setPen(QPen(QColor(25, 15, 30), 24));
    painter.setBrush(shade);
    // The 24-pixel pen is centred on the outline, so an inset of 12 puts its outer edge on the
    // figure's rectangle, which the size checks rely on.
    painter.drawEllipse(figure.adjusted(12, 12, -12, -12));
    painter.end();

    const QImage out = outputOf(cutOut(picture, kDefaultCutOutTolerance, "JPEG"));
    // 4000 → 1024 to work, then halved.
    const double scale = 1024.0 / 4000 / 2;
    // The scale is 0.128, so 1600 × 1800 should give about 205 × 230.
    EXPECT_NEAR(out.width(), figure.width() * scale, 3);
    EXPECT_NEAR(out.height(), figure.height() * scale, 3);
    int opaque = 0;
    const QPoint middle(out.width() / 2, out.height() / 2);
    // This square lies well inside the ellipse, so a single pixel that is not opaque means the
    // clearing ate into the figure.
    for (int y = middle.y() - 60; y < middle.y() + 60; ++y) {
        for (int x = middle.x() - 60; x < middle.x() + 60; ++x)
            opaque += qAlpha(out.pixel(x, y)) == 255;
    }
    EXPECT_EQ(opaque, 120 * 120);
}

}  // namespace
