/*
 * Encodes images as base64 data URLs and decodes such URLs back into pictures, each failure giving
 * a Spanish message. Decoding checks the header and the base64 text here and leaves the image
 * format to readPicture.
 */
#include "image_data_url.h"

#include "interface_logging.h"

#include <QBuffer>
#include <QImageWriter>

QString imageDataUrl(const QImage& image, const char* format, int quality, QString* error) {
    const QString name = QString::fromLatin1(format).toUpper();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // `error` must point to a string; it is written only on failure.
    if (!writer.canWrite()) {
        qCWarning(lcAvatar) << "no image writer for" << format << writer.errorString();
        *error =
            QStringLiteral("No pude guardar el recorte: este equipo no sabe escribir imágenes %1.")
                .arg(name);
        return {};
    }
    // A write that reports success but leaves no bytes counts as a failure too.
    if (!writer.write(image) || bytes.isEmpty()) {
        qCWarning(lcAvatar) << "image writer for" << format << "failed:" << writer.errorString();
        *error = QStringLiteral("No pude guardar el recorte: falló la codificación %1.").arg(name);
        return {};
    }
    return QStringLiteral("data:image/") + QString::fromLatin1(format) +
           QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

PictureRead readDataUrlPicture(const QString& url, int longerSide) {
    const qsizetype comma = url.indexOf(u',');
    // The comma is checked before first(comma), which must not get a negative length.
    if (!url.startsWith(u"data:image/") || comma < 0 ||
        !QStringView(url).first(comma).endsWith(u";base64")) {
        return {{}, {}, QStringLiteral("La imagen guardada no es una URL de datos en base64.")};
    }
    auto decoded = QByteArray::fromBase64Encoding(QStringView(url).sliced(comma + 1).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return {{}, {}, QStringLiteral("La imagen guardada tiene caracteres que no son base64.")};
    }
    // The buffer reads the decoded bytes in place, so `decoded` has to outlive the reading.
    QBuffer buffer(&*decoded);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(buffer, longerSide);
}
