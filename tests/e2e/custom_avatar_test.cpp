#include "desktop.h"
#include "mascot_on_screen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QColor kAvatarColour(230, 30, 220);

// The settings of a companion that has taken a custom avatar into use: a plain square of one
// colour, unlike anything of the built-in mascot.
void storeAvatar(const QString& home) {
    QImage base(120, 120, QImage::Format_ARGB32);
    base.fill(kAvatarColour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    base.save(&buffer, "PNG");
    const QJsonObject poses{{QStringLiteral("base"), QStringLiteral("data:image/png;base64,") +
                                                         QString::fromLatin1(png.toBase64())}};
    const QJsonObject avatar{
        {QStringLiteral("name"), QStringLiteral("Luna")},
        {QStringLiteral("outline"), false},
        {QStringLiteral("stages"), QJsonObject{{QStringLiteral("fantel"), poses}}},
        {QStringLiteral("names"), QJsonObject{}}};
    const QString folder = home + QStringLiteral("/config/chispin");
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QJsonDocument(QJsonObject{{QStringLiteral("customAvatar"), avatar}}).toJson());
}

QColor onScreen(QPoint at) {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("screen.png"));
    desktop::run(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), shot});
    return QImage(shot).pixelColor(at);
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           24;
}

TEST(CustomAvatar, AStoredAvatarIsDrawnInPlaceOfTheBuiltInMascot) {
    QTemporaryDir home;
    storeAvatar(home.path());
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    QRect mascot;
    QColor seen;
    EXPECT_TRUE(desktop::waitFor([&] {
        mascot = mascot_on_screen::litArea();
        return !mascot.isEmpty() && near(seen = onScreen(mascot.center()), kAvatarColour);
    })) << "the mascot shows "
        << seen.name().toStdString() << " at " << mascot.x() << "," << mascot.y();
}

}  // namespace
