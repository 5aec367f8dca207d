#include "app_icon.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace {

// Read as PNG outright: a reader left to find the format asks every image format plugin, which
// loads them all, with their libraries, at start-up.
QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Every size the icon file holds (16 to 256): the tray and the window take the nearest, so the
// small ones stay sharp instead of being shrunk from 32 pixels.
void addIconFile(QIcon& icon, const QString& path) {
    QImageReader reader(path, "ico");
    reader.setAutoDetectImageFormat(false);
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
}

}  // namespace

QIcon loadAppIcon(const QString& folder) {
    const QStringList files = {QStringLiteral("32x32.png"), QStringLiteral("128x128.png"),
                               QStringLiteral("128x128@2x.png"), QStringLiteral("icon.ico")};
    QIcon icon;
    for (const QString& file : files) {
        const QString path = folder + u'/' + file;
        if (!QFile::exists(path))
            return {};
        if (file.endsWith(u".png"))
            icon.addPixmap(readPng(path));
        else
            addIconFile(icon, path);
    }
    return icon;
}
