#include "app_icon.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppIcon, ComesFromTheEmbeddedSetAndIsNullWhenAFileIsMissing) {
    const QIcon embedded = loadAppIcon();
    ASSERT_FALSE(embedded.isNull());
    EXPECT_TRUE(embedded.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(embedded.availableSizes().contains(QSize(256, 256)));
    // The sizes only the .ico holds, for a sharp tray icon at 16 to 24 pixels.
    EXPECT_TRUE(embedded.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(embedded.availableSizes().contains(QSize(48, 48)));

    // A set without its .ico is incomplete: start-up stops on a null icon.
    QTemporaryDir dir;
    for (const char* name : {"32x32.png", "128x128.png", "128x128@2x.png"})
        QFile::copy(QStringLiteral(":/icons-chispin/") + QString::fromLatin1(name),
                    dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(loadAppIcon(dir.path()).isNull());
    EXPECT_TRUE(loadAppIcon(QStringLiteral(":/no-such-folder")).isNull());
}

}  // namespace
