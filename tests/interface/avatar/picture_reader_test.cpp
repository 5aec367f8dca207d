/*
 * Feeds the picture reader and its helpers with bytes made in memory: real encodings, encodings
 * cut short, and pictures whose header claims a size their data does not have. The builders keep
 * the structure of such files valid, so that a refusal comes from the claimed size and not from a
 * broken marker or checksum. The read and layoutOf helpers wrap the bytes in a buffer for the code
 * under test. Several tests repeat the check through cutOutCharacter with a file on disk, where
 * the same sentence must come out.
 */
#include "avatar/picture_reader.h"
#include "avatar/cut_out_character.h"
#include "avatar/image_data_url.h"
#include "avatar/jpeg_layout.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The checksum that PNG chunks carry, computed bit by bit: it starts from all ones, folds each
// byte into the low end and inverts the result.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        // Subtracting the low bit from zero gives all ones or zero, so the polynomial is applied
        // only when the bit shifted out was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG writes its numbers with the highest byte first: 300 becomes 00 00 01 2C.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    // The checksum covers the type and the data, while the length counts the data alone.
    const QByteArray body = type + data;
    return bigEndian(static_cast<quint32>(data.size())) + body + bigEndian(crc32(body));
}

// A small PNG claiming `width` × `height` RGBA pixels, its data a short run of compressed zeros.
QByteArray pngClaiming(quint32 width, quint32 height) {
    // After the two sizes come 8 bits a channel, the RGBA colour type and three zeros for
    // compression, filter and interlace. The explicit length is needed because a plain string
    // would end at the first zero.
    const QByteArray header =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\0\0\0", 5);
    // qCompress puts four bytes of length before the stream, and PNG has no place for them.
    const QByteArray zeros = qCompress(QByteArray(100'000, '\0')).sliced(4);  // the zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zeros) +
           pngChunk("IEND", {});
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// QImage::save has no option for progressive scans, so this goes through a writer.
QByteArray progressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// `jpeg` with the size in its frame header replaced: the markers stay whole, only the picture
// claims another size.
QByteArray claimingSize(QByteArray jpeg, quint16 width, quint16 height) {
    // Skips the two bytes of the start marker and stops at the first baseline (C0) or progressive
    // (C2) frame header. After the marker come two bytes of length and one of precision, so the
    // height is at 5 and the width at 7. The bound keeps both writes inside the array.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<quint8>(jpeg[i + 1]);
        if (static_cast<quint8>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            qToBigEndian(height, jpeg.data() + i + 5);
            qToBigEndian(width, jpeg.data() + i + 7);
            return jpeg;
        }
    }
    // Fails the test but lets it go on, as this function has to return a value.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::optional<JpegLayout> layoutOf(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readJpegLayout(buffer);
}

// Takes a copy because QBuffer needs an array it may change. A longer side of 0 asks for no
// particular size.
PictureRead read(QByteArray bytes, int longerSide = 0) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(buffer, longerSide);
}

const QString kNotAPicture = QStringLiteral("La imagen no es PNG, JPEG ni WebP.");

TEST(PictureReader, OnlyPngJpegAndWebpAreAcceptedWhateverTheFileIsCalled) {
    const QImage picture = filledPicture(QSize(6, 4), Qt::red);
    for (const char* format : {"PNG", "JPEG", "WEBP"}) {
        const PictureRead accepted = read(encoded(picture, format));
        EXPECT_EQ(accepted.error, QString()) << format;
        EXPECT_EQ(accepted.image.size(), QSize(6, 4)) << format;
    }
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    EXPECT_EQ(read(gif).error, kNotAPicture);
    EXPECT_EQ(read(encoded(picture, "BMP")).error, kNotAPicture);
    EXPECT_EQ(read("not a picture at all").error, kNotAPicture);

    // The cut-out goes by the content too: a PNG called .gif is cut, a GIF called .png refused.
    QTemporaryDir dir;
    QFile disguised(dir.filePath(QStringLiteral("really-a-gif.png")));
    ASSERT_TRUE(disguised.open(QIODevice::WriteOnly));
    disguised.write(gif);
    // Closing writes out what is still buffered before the cut-out opens the file by name.
    disguised.close();
    EXPECT_EQ(cutOutCharacter(disguised.fileName(), 40).result().error, kNotAPicture);
    const QString png = dir.filePath(QStringLiteral("really-a-png.gif"));
    // The format is given because save would otherwise go by the .gif ending.
    ASSERT_TRUE(drawTestFigure(Qt::white).picture.save(png, "PNG"));
    EXPECT_EQ(cutOutCharacter(png, 40).result().error, QString());
}

TEST(PictureReader, APictureClaimingTooManyPixelsIsRefusedFromItsHeader) {
    const QString tooLarge =
        QStringLiteral("La imagen es demasiado grande (100000 × 100000 píxeles).");
    // The claimed 10,000 million pixels have only 100,000 bytes of data behind them. Getting the
    // sentence about size, not the one about damage, shows that the header was judged first.
    EXPECT_EQ(read(pngClaiming(100000, 100000)).error, tooLarge);

    QTemporaryDir dir;
    QFile bomb(dir.filePath(QStringLiteral("bomb.png")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(pngClaiming(100000, 100000));
    bomb.close();
    EXPECT_EQ(cutOutCharacter(bomb.fileName(), 40).result().error, tooLarge);
}

TEST(PictureReader, ADamagedPictureIsRefusedWithASpanishSentence) {
    const QString damaged = QStringLiteral("No pude leer la imagen: está dañada o incompleta.");
    const QImage picture = drawTestFigure(Qt::white, QSize(400, 300)).picture;
    QTemporaryDir dir;
    for (const char* format : {"PNG", "JPEG", "WEBP"}) {
        SCOPED_TRACE(format);
        const QByteArray whole = encoded(picture, format);
        // The whole picture must be readable, or the refusal of its half would prove nothing.
        ASSERT_EQ(read(whole).error, QString());
        // The JPEG decoder would paint the missing half grey and only warn.
        const QByteArray half = whole.first(whole.size() / 2);
        EXPECT_EQ(read(half).error, damaged);
        QFile file(dir.filePath(QString::fromLatin1(format)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(half);
        file.close();
        EXPECT_EQ(cutOutCharacter(file.fileName(), 40).result().error, damaged);
    }
    EXPECT_EQ(cutOutCharacter(QStringLiteral("/no/such/picture.png"), 40).result().error,
              QStringLiteral("No pude abrir la imagen."));
}

TEST(PictureReader, APictureThatCannotBeDecodedWithinTheBudgetIsRefusedFromItsHeader) {
    const QImage small = drawTestFigure(Qt::white, QSize(160, 120)).picture;
    // The PNG would take 5000 × 5000 × 4 = 100 million bytes and the JPEG's coefficients 147
    // million. The JPEG's data is that of a 160 × 120 picture, so only its header can lead to this
    // refusal.
    const struct {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        // Under the pixel cap, but over the budget at four bytes a pixel.
        {"PNG 5000 × 5000", pngClaiming(5000, 5000),
         QStringLiteral("La imagen es demasiado grande (5000 × 5000 píxeles).")},
        // Its coefficients alone: 7000 × 7000 × 1.5 samples × 2 bytes.
        {"progressive JPEG 7000 × 7000", claimingSize(progressiveJpeg(small), 7000, 7000),
         QStringLiteral("La imagen es demasiado grande (7000 × 7000 píxeles).")},
    };
    // Asks for a longer side of 1024, as a smaller target does not make up for what decoding
    // itself needs.
    for (const auto& c : cases)
        EXPECT_EQ(read(c.bytes, 1024).error, c.error) << c.what;
}

TEST(PictureReader, AJpegsMarkersTellWhetherItIsWholeAndWhatItsCoefficientsTake) {
    const QImage picture = drawTestFigure(Qt::white, QSize(800, 600)).picture;
    const QByteArray baseline = encoded(picture, "JPEG");
    const QByteArray progressive = progressiveJpeg(picture);
    // Qt writes 4:2:0: 100 × 75 blocks of brightness and 50 × 38 of each colour, 128 bytes each.
    const qint64 coefficients = (100 * 75 + 2 * 50 * 38) * 128;
    // The coefficients come to 11,300 blocks, or 1,446,400 bytes; 300 rows of colour make 37.5
    // blocks, which count as 38. A baseline JPEG reports none. The cut progressive file still
    // reports its full amount, since the frame header comes before the picture data.
    const struct {
        const char* what;
        QByteArray bytes;
        bool complete;
        qint64 coefficientBytes;
    } cases[] = {
        {"baseline", baseline, true, 0},
        {"baseline cut short", baseline.first(baseline.size() * 2 / 3), false, 0},
        {"baseline with bytes after its end", baseline + QByteArray(100, '\0'), true, 0},
        {"progressive", progressive, true, coefficients},
        {"progressive cut short", progressive.first(progressive.size() / 2), false, coefficients},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<JpegLayout> layout = layoutOf(c.bytes);
        // Stops here when there is no layout, because the next lines dereference it.
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->complete, c.complete);
        EXPECT_EQ(layout->coefficientBytes, c.coefficientBytes);
    }
    EXPECT_FALSE(layoutOf(encoded(picture, "PNG")));
    // A picture smaller than the asked size keeps its own size and is not enlarged.
    EXPECT_EQ(read(progressive, 1024).image.size(), QSize(800, 600));
}

// The shorter side follows in proportion but never falls below one pixel: 4000 × 1 would give
// 0.256 and stays at 1. Small pictures are scaled up, so 1 × 1 becomes 1024 × 1024.
TEST(PictureReader, PicturesAreWorkedWithTheirLongerSideAt1024) {
    // 5 × 1024 / 2048 = 2.5 rounds upward.
    const std::pair<QSize, QSize> cases[] = {
        {{2048, 1024}, {1024, 512}}, {{300, 600}, {512, 1024}}, {{4000, 1}, {1024, 1}},
        {{1, 1}, {1024, 1024}},      {{2048, 5}, {1024, 3}},    {{3000, 2001}, {1024, 683}},
    };
    for (const auto& [size, working] : cases)
        EXPECT_EQ(scaledToLongerSide(size, 1024), working) << size.width() << "×" << size.height();
}

// The quality matters for WebP, which Qt writes without loss at 100 and with loss below.
QByteArray encodedAt(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

TEST(PictureReader, LargeJpegsAndWebpsAreDecodedStraightAtTheAskedSize) {
    // At a longer side of 1024 the height is 600 × 1024 / 3000 = 204.8, hence the 205 below.
    const QImage large = filledPicture(QSize(3000, 600), Qt::green);
    const struct {
        const char* what;
        QByteArray bytes;
        QSize decoded;
    } cases[] = {
        {"JPEG", encoded(large, "JPEG"), {1024, 205}},
        {"lossy WebP", encodedAt(large, "WEBP", 80), {1024, 205}},
        {"lossless WebP", encodedAt(large, "WEBP", 100), {1024, 205}},
        // Decoded whole, at its own size.
        {"PNG", encoded(large, "PNG"), {3000, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read1024 = read(c.bytes, 1024);
        ASSERT_EQ(read1024.error, QString());
        // The header size stays that of the file, whatever size was decoded.
        EXPECT_EQ(read1024.headerSize, QSize(3000, 600));
        EXPECT_EQ(read1024.image.size(), c.decoded);
        // The limits on green and red leave room for the loss of JPEG and WebP.
        const QColor middle = read1024.image.pixelColor(c.decoded.width() / 2, c.decoded.height() / 2);
        EXPECT_GT(middle.green(), 200);
        EXPECT_LT(middle.red(), 40);
        EXPECT_EQ(middle.alpha(), 255);
        // Cut short, it is damaged, at whatever size it would have been decoded.
        EXPECT_EQ(read(c.bytes.first(c.bytes.size() / 2), 1024).error,
                  QStringLiteral("No pude leer la imagen: está dañada o incompleta."));
    }
}

TEST(PictureReader, AFormatThatCannotBeWrittenGivesAMessageNotAnEmptyPicture) {
    QString error;
    EXPECT_EQ(imageDataUrl(filledPicture(QSize(2, 2), Qt::red), "nosuchformat", 92, &error),
              QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PictureReader, DataUrlsAreDecodedStrictly) {
    const QString url = pngDataUrl(filledPicture(QSize(3, 2), Qt::red));
    EXPECT_EQ(readDataUrlPicture(url).image.size(), QSize(3, 2));
    QString damaged = url;
    // Position 40 is past the prefix and inside the base64 text, where an asterisk is not allowed.
    // Qt's default decoding would skip it silently, so this fails unless the decoding is strict.
    damaged.insert(40, u'*');
    EXPECT_TRUE(readDataUrlPicture(damaged).image.isNull());
    EXPECT_TRUE(readDataUrlPicture(QStringLiteral("data:text/plain,hola")).image.isNull());
}

}  // namespace
