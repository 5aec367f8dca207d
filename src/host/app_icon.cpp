#include "app_icon.h"

#include <QFile>

QIcon loadAppIcon(const QString& folder) {
    const QStringList files = {QStringLiteral("32x32.png"), QStringLiteral("128x128.png"),
                               QStringLiteral("128x128@2x.png"), QStringLiteral("icon.ico")};
    QIcon icon;
    for (const QString& file : files) {
        const QString path = folder + u'/' + file;
        if (!QFile::exists(path))
            return {};
        if (file.endsWith(u".png"))
            icon.addFile(path);
    }
    return icon;
}
