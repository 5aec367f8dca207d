#include "cut_out_character.h"

#include "avatar_image_pool.h"
#include "cut_out_steps.h"
#include "image_data_url.h"
#include "picture_reader.h"

#include <QFile>
#include <QPainter>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The picture is worked with its longer side at this length, scaled up or down.
constexpr int kWorkingSide = 1024;
constexpr int kWebpQuality = 92;

// `picture` at `size`, as RGBA8888 for pixel work. The scaling is done on premultiplied pixels,
// so the colour kept under transparent pixels cannot bleed into the edges.
QImage workingSurface(QImage picture, QSize size) {
    if (picture.size() == size)
        return picture.convertToFormat(QImage::Format_RGBA8888);
    // Converted in place: a large picture is not held twice.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage surface(size, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    painter.end();
    picture = QImage();
    surface.convertTo(QImage::Format_RGBA8888);
    return surface;
}

// Half the size of `box`, rounded with halves upward.
QSize halfSize(QSize box) {
    return {(box.width() + 1) / 2, (box.height() + 1) / 2};
}

// Cuts the picture out, giving up at the next pass once `promise` is cancelled.
void cutOut(QPromise<CutOutResult>& promise, const QString& imagePath, int tolerance) {
    const auto finish = [&promise](CutOutResult result) { promise.addResult(std::move(result)); };
    if (promise.isCanceled())
        return;
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly))
        return finish({{}, QStringLiteral("No pude abrir la imagen.")});
    PictureRead read = readPicture(file, kWorkingSide);
    file.close();
    if (read.image.isNull())
        return finish({{}, read.error});
    if (promise.isCanceled())
        return;

    QImage working =
        workingSurface(std::move(read.image), scaledToLongerSide(read.headerSize, kWorkingSide));
    const BackgroundColour background = estimateBackground(working);
    clearBorderBackground(working, background, tolerance);
    const bool colourful = isColourfulBackground(background);
    // Only a coloured screen is cleared everywhere: on white or grey, white parts of the character
    // itself (eyes, teeth) must survive.
    if (colourful)
        clearBackgroundEverywhere(working, background, tolerance);
    if (promise.isCanceled())
        return;
    removeSmallComponents(working);
    if (colourful)
        removeColourSpill(working, background);
    if (promise.isCanceled())
        return;

    const std::optional<QRect> box = alphaBounds(working);
    if (!box) {
        return finish({{},
                       QStringLiteral("No encontré el personaje: la imagen quedó vacía. Baja la "
                                      "limpieza del fondo.")});
    }
    const QImage output =
        working.copy(*box)
            .convertToFormat(QImage::Format_RGBA8888_Premultiplied)
            .scaled(halfSize(box->size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    working = QImage();
    QString error;
    QString url = imageDataUrl(output, "webp", kWebpQuality, &error);
    finish({std::move(url), std::move(error)});
}

}  // namespace

QFuture<CutOutResult> cutOutCharacter(const QString& imagePath, int tolerance) {
    return QtConcurrent::run(&avatarImagePool(), cutOut, imagePath, tolerance);
}
