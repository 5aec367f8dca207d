#include "picture_reader.h"

#include "interface_logging.h"
#include "jpeg_layout.h"
#include "webp_scaled_reader.h"

#include <QIODevice>
#include <QImageReader>
#include <QSemaphore>

#include <algorithm>
#include <cmath>

namespace {

PictureRead refused(const QString& error) {
    return {{}, {}, error};
}

QString damaged() {
    return QStringLiteral("No pude leer la imagen: está dañada o incompleta.");
}

PictureRead tooLarge(QSize size) {
    return refused(QStringLiteral("La imagen es demasiado grande (%1 × %2 píxeles).")
                       .arg(size.width())
                       .arg(size.height()));
}

constexpr qint64 kMiB = 1024 * 1024;

// Decoding never holds more than this, all pictures being decoded together: a picture that needs
// more alone is refused from its header, and decodes that would together need more wait for one
// another. Counted in MiB.
QSemaphore& decodeBudget() {
    static QSemaphore budget(static_cast<int>(kDecodeBudgetBytes / kMiB));
    return budget;
}

qint64 pixelsOf(QSize size) {
    return static_cast<qint64>(size.width()) * size.height();
}

// What decoding `reader`'s picture takes, `decoded` being the size it is decoded at: the pixels
// in the decoder's own format, a copy in 32 bits when that is another depth (the cut-out works in
// 32 bits), and for JPEG the coefficients a multi-scan picture holds whole.
qint64 decodeBytes(const QImageReader& reader, QSize decoded,
                   const std::optional<JpegLayout>& jpeg) {
    const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    const qint64 bytesPerPixel = bits == 32 || bits == 0 ? 4 : (bits + 7) / 8 + 4;
    return pixelsOf(decoded) * bytesPerPixel + (jpeg ? jpeg->coefficientBytes : 0);
}

// Holds `bytes` of the decode budget while `decode` runs.
template <typename Decode>
QImage decodeWithin(qint64 bytes, Decode decode) {
    const int units = static_cast<int>((bytes + kMiB - 1) / kMiB);
    decodeBudget().acquire(units);
    const QSemaphoreReleaser release(decodeBudget(), units);
    return decode();
}

// A still WebP is decoded by libwebp into the picture itself, straight at the size whose longer
// side is `longerSide` when it is larger (Qt's reader would decode it whole into a buffer of its
// own and copy that). None, with `device` back at `start`, for an animated one, which Qt's
// reader takes.
std::optional<PictureRead> readStillWebp(QIODevice& device, qint64 start, QSize stored,
                                         int longerSide) {
    if (!device.seek(start))
        return refused(damaged());
    // The header tells the size and kind within its first few bytes.
    const std::optional<WebpLayout> layout = readWebpLayout(device.peek(4096));
    if (!layout || layout->size != stored)
        return refused(damaged());
    if (layout->animated)
        return std::nullopt;
    const QSize decoded = longerSide > 0 && std::max(stored.width(), stored.height()) > longerSide
                              ? scaledToLongerSide(stored, longerSide)
                              : stored;
    // The whole file is held while it is decoded, so it counts too.
    const qint64 bytes = (device.size() - start) + pixelsOf(decoded) * 4 +
                         (layout->lossless ? pixelsOf(stored) * 4 : 0);
    if (bytes > kDecodeBudgetBytes) {
        qCWarning(lcAvatar) << "WebP refused: decoding it would take" << bytes / kMiB << "MiB";
        return tooLarge(stored);
    }
    QImage image = decodeWithin(bytes, [&] {
        return decodeWebpAt(device.read(kDecodeBudgetBytes), decoded);
    });
    if (image.isNull()) {
        qCWarning(lcAvatar) << "WebP refused by the decoder";
        return refused(damaged());
    }
    return PictureRead{std::move(image), stored, {}};
}

}  // namespace

QSize scaledToLongerSide(QSize size, int longerSide) {
    const double k = static_cast<double>(longerSide) / std::max(size.width(), size.height());
    const auto side = [k](int length) {
        return std::max(1, static_cast<int>(std::floor(length * k + 0.5)));
    };
    return {side(size.width()), side(size.height())};
}

PictureRead readPicture(QIODevice& device, int longerSide) {
    // The JPEG decoder paints what is missing from a stream cut short grey and only warns, so a
    // JPEG's markers are walked first; the picture is then read from where it began.
    const qint64 start = device.pos();
    const std::optional<JpegLayout> jpeg = readJpegLayout(device);
    if (!device.seek(start))
        return refused(damaged());
    if (jpeg && !jpeg->complete) {
        qCWarning(lcAvatar) << "JPEG refused: the stream ends before its end-of-image marker";
        return refused(damaged());
    }

    QImageReader reader(&device);
    // The name of a file says nothing about what it holds: only the content decides.
    reader.setDecideFormatFromContent(true);
    // Photos taken sideways carry their turn in the header; they are shown upright elsewhere too.
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "webp")
        return refused(QStringLiteral("La imagen no es PNG, JPEG ni WebP."));

    const QSize stored = reader.size();
    if (stored.isEmpty())
        return refused(damaged());
    if (pixelsOf(stored) > kMaxPicturePixels)
        return tooLarge(stored);
    if (format == "webp") {
        if (std::optional<PictureRead> read = readStillWebp(device, start, stored, longerSide))
            return std::move(*read);
        reader.setDevice(&device);
    }
    // The JPEG decoder can skip detail while decoding, so a large photo never exists at full
    // size; it goes through a picture of up to twice the asked side first.
    QSize decoded = stored;
    if (longerSide > 0 && format == "jpeg" &&
        std::max(stored.width(), stored.height()) > longerSide) {
        reader.setScaledSize(scaledToLongerSide(stored, longerSide));
        decoded = scaledToLongerSide(stored, 2 * longerSide);
    }
    // Qt's reader decodes each frame of an animated WebP apart and draws it onto a canvas.
    const qint64 bytes = decodeBytes(reader, decoded, jpeg) * (format == "webp" ? 2 : 1);
    if (bytes > kDecodeBudgetBytes) {
        qCWarning(lcAvatar) << "picture refused: decoding it would take" << bytes / kMiB << "MiB";
        return tooLarge(stored);
    }

    const QSize upright = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                              ? stored.transposed()
                              : stored;
    QImage image = decodeWithin(bytes, [&reader] { return reader.read(); });
    if (image.isNull()) {
        qCWarning(lcAvatar) << "picture refused by the decoder:" << reader.errorString();
        return refused(damaged());
    }
    return {std::move(image), upright, {}};
}
