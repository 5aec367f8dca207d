#include "picture_reader.h"

#include "interface_logging.h"

#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

PictureRead refused(const QString& error) {
    return {{}, {}, error};
}

QString damaged() {
    return QStringLiteral("No pude leer la imagen: está dañada o incompleta.");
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
    if (static_cast<qint64>(stored.width()) * stored.height() > kMaxPicturePixels) {
        return refused(QStringLiteral("La imagen es demasiado grande (%1 × %2 píxeles).")
                           .arg(stored.width())
                           .arg(stored.height()));
    }
    // The JPEG decoder can skip detail while decoding, so a large photo never exists at full size.
    if (longerSide > 0 && format == "jpeg" &&
        std::max(stored.width(), stored.height()) > longerSide)
        reader.setScaledSize(scaledToLongerSide(stored, longerSide));

    const QSize upright = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                              ? stored.transposed()
                              : stored;
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcAvatar) << "picture refused by the decoder:" << reader.errorString();
        return refused(damaged());
    }
    return {std::move(image), upright, {}};
}
