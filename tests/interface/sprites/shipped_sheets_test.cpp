// The sprite sheets and icons as shipped in assets/: the files the player and the window load.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// A sheet is a grid with one animation to a row. Eight columns fit the longest ones, and shorter
// rows leave cells unused at the right.
constexpr int kColumns = 8;
constexpr int kRows = 4;
// Side of one art block in sheet pixels.
constexpr int kPixelSize = 4;

// What is expected of one sheet. The key is its folder under sprites/, and the sheet measures 8 by
// 4 cells of frameSize.
struct Stage {
    const char* key;
    int frameSize;
    // Hit box inside a single cell, as x, y, width and height. For "fantel" it spans x 52 to 239
    // and y 12 to 247 of a 256 pixel cell.
    QRect bounds;
};

// One row of the grid, whose frames fill the columns from the left.
struct Animation {
    const char* name;
    int row;
    int frames;
    int fps;
    bool loop;
};

// The manifests must agree with this table value by value, so a change to an animation has to be
// made in both places.
constexpr std::array<Animation, 4> kAnimations{{
    {"idle", 0, 8, 6, true},
    {"focus", 1, 4, 3, true},
    {"talk", 2, 4, 8, true},
    {"evolve", 3, 8, 10, false},
}};

// With the variable unset the path starts at "/", so the files aren't found and the tests fail
// instead of being skipped.
QString assetPath(const QString& relative) {
    return qEnvironmentVariable("CHISPIN_ASSETS_DIR") + QLatin1Char('/') + relative;
}

// A file that can't be opened gives an empty array, so callers check the size before they index
// into it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 08 00 gives 2048. The caller
// must make sure that at + 3 is within the data.
quint32 bigEndian32(const QByteArray& data, int at) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to an unsigned byte keeps values from 0x80 up from being sign-extended and
        // setting the higher bits.
        value = (value << 8) | static_cast<quint8>(data.at(at + i));
    }
    return value;
}

// A row without an animation gives 0, which makes all of its cells count as unused.
int frameCount(int row) {
    for (const Animation& animation : kAnimations) {
        if (animation.row == row) {
            return animation.frames;
        }
    }
    return 0;
}

class ShippedSheet : public ::testing::TestWithParam<Stage> {
protected:
    QString sheetPath(const char* file) const {
        return assetPath(QStringLiteral("sprites/%1/%2")
                             .arg(QLatin1String(GetParam().key), QLatin1String(file)));
    }

    // Non-premultiplied so a translucent glow pixel keeps its colour when compared.
    QImage loadSheet() const {
        // A missing file gives a null image, which the tests catch through its size or isNull
        // before they touch pixels.
        return QImage(sheetPath("sheet.png")).convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_P(ShippedSheet, PngIsEightBitRgbaWithoutInterlace) {
    // Looks at the raw bytes because a decoded QImage no longer tells how the file was stored.
    const QByteArray png = readAll(sheetPath("sheet.png"));
    // 33 bytes are the 8 byte signature and the whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4. All the offsets read below lie within them.
    ASSERT_GE(png.size(), 33) << "missing or truncated: " << qPrintable(sheetPath("sheet.png"));
    ASSERT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    const int frame = GetParam().frameSize;
    // A 256 pixel frame needs a sheet of 2048 by 1024, a 512 pixel one 4096 by 2048.
    EXPECT_EQ(bigEndian32(png, 16), quint32(kColumns * frame));
    EXPECT_EQ(bigEndian32(png, 20), quint32(kRows * frame));
    EXPECT_EQ(png.at(24), 8) << "bit depth";
    EXPECT_EQ(png.at(25), 6) << "colour type (RGBA)";
    EXPECT_EQ(png.at(28), 0) << "interlace method";
}

TEST_P(ShippedSheet, ManifestDescribesTheGrid) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(readAll(sheetPath("sheet.json")), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString());
    ASSERT_TRUE(doc.isObject());
    const QJsonObject manifest = doc.object();
    const Stage& stage = GetParam();

    // A missing key reads as 0, which no stage has as its size, so it fails here too.
    EXPECT_EQ(manifest.value(QStringLiteral("frameSize")).toInt(), stage.frameSize);
    EXPECT_EQ(manifest.value(QStringLiteral("pixelSize")).toInt(), kPixelSize);
    const QJsonArray bounds = manifest.value(QStringLiteral("bounds")).toArray();
    ASSERT_EQ(bounds.size(), 4);
    EXPECT_EQ(QRect(bounds.at(0).toInt(), bounds.at(1).toInt(), bounds.at(2).toInt(),
                    bounds.at(3).toInt()),
              stage.bounds);

    const QJsonObject animations = manifest.value(QStringLiteral("animations")).toObject();
    // The count, together with finding each expected name below, rules out extra animations in the
    // manifest.
    EXPECT_EQ(animations.size(), qsizetype(kAnimations.size()));
    for (const Animation& expected : kAnimations) {
        SCOPED_TRACE(expected.name);
        const QJsonValue value = animations.value(QLatin1String(expected.name));
        ASSERT_TRUE(value.isObject());
        const QJsonObject animation = value.toObject();
        // The default of -1 matters for the row: "idle" is in row 0, so a missing key read as 0
        // would pass.
        EXPECT_EQ(animation.value(QStringLiteral("row")).toInt(-1), expected.row);
        EXPECT_EQ(animation.value(QStringLiteral("frames")).toInt(-1), expected.frames);
        EXPECT_EQ(animation.value(QStringLiteral("fps")).toInt(-1), expected.fps);
        // The type is checked first because a missing value reads as false, which is just what
        // "evolve" expects.
        ASSERT_TRUE(animation.value(QStringLiteral("loop")).isBool());
        EXPECT_EQ(animation.value(QStringLiteral("loop")).toBool(), expected.loop);
    }
}

// Every opaque pixel of a used frame must lie in the hit box (clicks and placement rely on
// it), every used frame shows something, and cells no animation uses stay empty.
TEST_P(ShippedSheet, FramesStayInsideTheHitBoxAndUnusedCellsAreEmpty) {
    const QImage sheet = loadSheet();
    const int size = GetParam().frameSize;
    // The scan lines below are indexed by this grid, so a sheet of another size must stop the test
    // here.
    ASSERT_EQ(sheet.size(), QSize(kColumns * size, kRows * size));
    const QRect bounds = GetParam().bounds;

    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // "talk" has 4 frames, so in row 2 the columns 0 to 3 are used and 4 to 7 must be
            // empty.
            const bool used = column < frameCount(row);
            int opaque = 0;
            int outside = 0;
            QPoint firstOutside;
            for (int y = 0; y < size; ++y) {
                const auto* line =
                    reinterpret_cast<const QRgb*>(sheet.constScanLine(row * size + y));
                for (int x = 0; x < size; ++x) {
                    // Any alpha above 0 counts, so faint glow must stay within the hit box as
                    // well.
                    if (qAlpha(line[column * size + x]) == 0) {
                        continue;
                    }
                    ++opaque;
                    // The increment runs just for pixels outside the box, and its old value 0
                    // picks out the first of them for the message.
                    if (!bounds.contains(x, y) && outside++ == 0) {
                        firstOutside = QPoint(x, y);
                    }
                }
            }
            SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
            if (used) {
                EXPECT_GT(opaque, 0) << "empty frame";
                EXPECT_EQ(outside, 0) << "first pixel outside the hit box at " << firstOutside.x()
                                      << "," << firstOutside.y() << " of the cell";
            } else {
                EXPECT_EQ(opaque, 0) << "unused cell is not transparent";
            }
        }
    }
}

// Art is drawn in 4x4 sheet-pixel blocks; a smoothed or shifted export breaks them up.
TEST_P(ShippedSheet, ArtPixelsAreWholeBlocks) {
    const QImage sheet = loadSheet();
    ASSERT_FALSE(sheet.isNull());
    int broken = 0;
    QPoint firstBroken;
    // Steps from block to block. This needs sides that are multiples of 4, as 256, 384 and 512
    // pixel frames give, or the inner loops would leave the image.
    for (int top = 0; top < sheet.height(); top += kPixelSize) {
        for (int left = 0; left < sheet.width(); left += kPixelSize) {
            // The top left pixel stands for its block, and the others must equal it exactly, alpha
            // included.
            const QRgb colour = sheet.pixel(left, top);
            bool uniform = true;
            // Both loops stop at the first pixel that differs, so a block counts as broken once.
            for (int y = top; y < top + kPixelSize && uniform; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
                for (int x = left; x < left + kPixelSize && uniform; ++x) {
                    uniform = line[x] == colour;
                }
            }
            if (!uniform && broken++ == 0) {
                firstBroken = QPoint(left, top);
            }
        }
    }
    EXPECT_EQ(broken, 0) << "first mixed block at " << firstBroken.x() << "," << firstBroken.y();
}

// Each test runs once per stage, and the key becomes the end of its name. Test names take letters,
// digits and underscores, so a key has to keep to those.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedSheet,
                         ::testing::Values(Stage{"fantel", 256, QRect(52, 12, 188, 236)},
                                           Stage{"umbrel", 256, QRect(39, 4, 201, 237)},
                                           Stage{"nocten", 384, QRect(20, 12, 348, 364)},
                                           Stage{"vortel", 384, QRect(44, 5, 324, 370)},
                                           Stage{"colosel", 512, QRect(106, 12, 390, 492)}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(ShippedIcons, PngSizesAndIcoDirectory) {
    const struct {
        const char* file;
        int size;
    } pngs[] = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};
    for (const auto& icon : pngs) {
        const QImage image(
            assetPath(QStringLiteral("icons/icons-chispin/%1").arg(QLatin1String(icon.file))));
        EXPECT_EQ(image.size(), QSize(icon.size, icon.size)) << icon.file;
        EXPECT_TRUE(image.hasAlphaChannel()) << icon.file;
    }

    // ICONDIR: reserved 0, type 1, count; then 16-byte entries whose first byte is the width
    // (0 standing for 256).
    const QByteArray ico = readAll(assetPath(QStringLiteral("icons/icons-chispin/icon.ico")));
    ASSERT_GE(ico.size(), 6);
    // The length is given because the text begins with zero bytes and would otherwise be taken as
    // empty.
    ASSERT_EQ(ico.left(4), QByteArray("\0\0\1\0", 4));
    // ICO numbers are stored low byte first: 04 00 is 4 entries.
    const int count = static_cast<quint8>(ico.at(4)) | (static_cast<quint8>(ico.at(5)) << 8);
    // Guards the reads below: 4 entries need 6 + 64 = 70 bytes.
    ASSERT_GE(ico.size(), 6 + 16 * count);
    QList<int> widths;
    for (int i = 0; i < count; ++i) {
        const int width = static_cast<quint8>(ico.at(6 + 16 * i));
        widths.append(width == 0 ? 256 : width);
    }
    // The entries may come in any order in the file, but there must be exactly these four.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, QList<int>({16, 32, 48, 256}));
}

}  // namespace
