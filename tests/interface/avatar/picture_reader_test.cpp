#include "avatar/picture_reader.h"
#include "avatar/cut_out_character.h"
#include "avatar/image_data_url.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray body = type + data;
    return bigEndian(static_cast<quint32>(data.size())) + body + bigEndian(crc32(body));
}

// A small PNG claiming `width` × `height` RGBA pixels, its data a short run of compressed zeros.
QByteArray pngClaiming(quint32 width, quint32 height) {
    const QByteArray header =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\0\0\0", 5);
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
    disguised.close();
    EXPECT_EQ(cutOutCharacter(disguised.fileName(), 40).result().error, kNotAPicture);
    const QString png = dir.filePath(QStringLiteral("really-a-png.gif"));
    ASSERT_TRUE(drawTestFigure(Qt::white).picture.save(png, "PNG"));
    EXPECT_EQ(cutOutCharacter(png, 40).result().error, QString());
}

TEST(PictureReader, APictureClaimingTooManyPixelsIsRefusedFromItsHeader) {
    const QString tooLarge =
        QStringLiteral("La imagen es demasiado grande (100000 × 100000 píxeles).");
    EXPECT_EQ(read(pngClaiming(100000, 100000)).error, tooLarge);

    QTemporaryDir dir;
    QFile bomb(dir.filePath(QStringLiteral("bomb.png")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(pngClaiming(100000, 100000));
    bomb.close();
    EXPECT_EQ(cutOutCharacter(bomb.fileName(), 40).result().error, tooLarge);
}

TEST(PictureReader, ADamagedPictureIsRefusedWithASpanishSentence) {
    const QByteArray png = encoded(filledPicture(QSize(300, 300), Qt::blue), "PNG");
    EXPECT_EQ(read(png.first(png.size() / 2)).error,
              QStringLiteral("No pude leer la imagen: está dañada o incompleta."));
    EXPECT_EQ(cutOutCharacter(QStringLiteral("/no/such/picture.png"), 40).result().error,
              QStringLiteral("No pude abrir la imagen."));
}

TEST(PictureReader, PicturesAreWorkedWithTheirLongerSideAt1024) {
    // 5 × 1024 / 2048 = 2.5 rounds upward.
    const std::pair<QSize, QSize> cases[] = {
        {{2048, 1024}, {1024, 512}}, {{300, 600}, {512, 1024}}, {{4000, 1}, {1024, 1}},
        {{1, 1}, {1024, 1024}},      {{2048, 5}, {1024, 3}},    {{3000, 2001}, {1024, 683}},
    };
    for (const auto& [size, working] : cases)
        EXPECT_EQ(scaledToLongerSide(size, 1024), working) << size.width() << "×" << size.height();
}

TEST(PictureReader, ALargeJpegIsDecodedStraightAtTheAskedSize) {
    const PictureRead large =
        read(encoded(filledPicture(QSize(3000, 600), Qt::green), "JPEG"), 1024);
    EXPECT_EQ(large.headerSize, QSize(3000, 600));
    EXPECT_EQ(large.image.size(), QSize(1024, 205));
    // Only JPEGs: other formats are read whole, at their own size.
    EXPECT_EQ(read(encoded(filledPicture(QSize(3000, 600), Qt::green), "PNG"), 1024).image.size(),
              QSize(3000, 600));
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
    damaged.insert(40, u'*');
    EXPECT_TRUE(readDataUrlPicture(damaged).image.isNull());
    EXPECT_TRUE(readDataUrlPicture(QStringLiteral("data:text/plain,hola")).image.isNull());
}

}  // namespace
