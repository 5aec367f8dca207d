#include "desktop.h"
#include "hand.h"
#include "mascot_on_screen.h"
#include "screen_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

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

QImage screenshot() {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("screen.png"));
    desktop::run(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), shot});
    return QImage(shot);
}

QColor onScreen(QPoint at) {
    return screenshot().pixelColor(at);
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

// How many pixels of `area` on screen show `colour`, and how many are lit at all (not the black
// behind the window's transparent parts).
struct Pixels {
    int ofColour = 0;
    int lit = 0;
};

Pixels countPixels(const QRect& area, const QColor& colour) {
    const QImage shot = screenshot();
    Pixels counted;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            counted.ofColour += near(shot.pixelColor(x, y), colour) ? 1 : 0;
            counted.lit += qGray(shot.pixel(x, y)) > 20 ? 1 : 0;
        }
    return counted;
}

// A figure a person might draw: a filled disc on white paper.
QString drawPicture(const QString& folder) {
    QImage picture(240, 240, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAvatarColour);
    painter.drawEllipse(QRect(40, 30, 160, 180));
    painter.end();
    const QString file = folder + QStringLiteral("/figura.png");
    return picture.save(file) ? file : QString();
}

TEST(CustomAvatar, APictureChosenInTheSettingsBecomesTheMascotUntilGoingBack) {
    QTemporaryDir pictures;
    const QString file = drawPicture(pictures.path());
    ASSERT_FALSE(file.isEmpty());

    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    QRect mascot;
    ASSERT_TRUE(
        desktop::waitFor([&] { return !(mascot = mascot_on_screen::litArea()).isEmpty(); }));
    // The mascot's strip of the screen, below the panel that opens above it.
    const QRect screen = desktop::screen();
    const QRect strip(0, mascot.top() - 10, screen.width(), screen.bottom() - mascot.top() + 11);
    const Pixels builtIn = countPixels(strip, kAvatarColour);
    ASSERT_EQ(builtIn.ofColour, 0);

    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Ajustes")));
    // The slot's button stands above its label of the same name, and a screen reader meets it
    // first.
    ASSERT_TRUE(hand::pressInPanel(QStringLiteral("1. Base")));
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Elegir imagen"))) << "no file dialog";
    QTest::qWait(300);
    hand::type(file);
    // The first Return may only take the completion the name field offers.
    EXPECT_TRUE(desktop::waitFor([] {
        hand::key(QStringLiteral("Return"));
        return desktop::waitFor(
            [] { return !screen_reader::find(QStringLiteral("Elegir imagen")); }, 1000);
    })) << "the file dialog stays";

    // The button answers once the picture is cut out and its preview is ready.
    EXPECT_TRUE(desktop::waitFor([&] {
        if (!hand::pressInPanel(QStringLiteral("Usar este avatar")))
            return false;
        return desktop::waitFor([&] { return countPixels(strip, kAvatarColour).ofColour > 400; },
                                1500);
    })) << "the mascot does not wear the picture";

    ASSERT_TRUE(hand::pressInPanel(QStringLiteral("Volver a Chispín")));
    EXPECT_TRUE(desktop::waitFor([&] {
        const Pixels now = countPixels(strip, kAvatarColour);
        return now.ofColour == 0 && now.lit > builtIn.lit / 2;
    })) << "the built-in mascot is not back";
}

}  // namespace
