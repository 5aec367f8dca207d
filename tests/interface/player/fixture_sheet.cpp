/*
 * Draws a sprite sheet whose cells differ in colour and writes the matching JSON manifest, handing
 * them out either as a parsed sheet in memory or as two files on disk built by the same functions.
 */
#include "fixture_sheet.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

QColor fixtureCellColour(int column, int row) {
    // Over eight columns red runs from 20 to 216, and over four rows green runs from 30 to 210, so
    // no two cells match and no channel passes 255.
    return QColor(20 + 28 * column, 30 + 60 * row, 200);
}

QImage fixtureSheetImage(int cell) {
    // A new QImage has undefined pixels; no fill is needed because the loops cover every cell.
    QImage image(kSheetColumns * cell, kSheetRows * cell, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int row = 0; row < kSheetRows; ++row) {
        for (int column = 0; column < kSheetColumns; ++column)
            painter.fillRect(column * cell, row * cell, cell, cell, fixtureCellColour(column, row));
    }
    return image;
}

QByteArray fixtureManifestJson(int cell, std::optional<int> pixelSize) {
    // The field brings its own trailing comma, so the JSON stays valid when it is left out.
    const QString pixelField =
        pixelSize ? QStringLiteral(R"("pixelSize": %1,)").arg(*pixelSize) : QString();
    return QStringLiteral(R"({"frameSize": %1, %2 "bounds": [1, 2, 3, 4], "animations": {
        "idle": {"row": 0, "frames": 8, "fps": 6, "loop": true},
        "focus": {"row": 1, "frames": 4, "fps": 3, "loop": true},
        "talk": {"row": 2, "frames": 4, "fps": 8, "loop": true},
        "evolve": {"row": 3, "frames": 8, "fps": 10, "loop": false}}})")
        .arg(cell)
        .arg(pixelField)
        .toUtf8();
}

SheetPtr fixtureSheet(int cell, int pixelSize) {
    QString error;
    std::optional<SheetManifest> manifest =
        parseSheetManifest(fixtureManifestJson(cell, pixelSize), &error);
    EXPECT_TRUE(manifest) << error.toStdString();
    return std::make_shared<const LoadedSheet>(LoadedSheet{*manifest, fixtureSheetImage(cell), 1});
}

void writeFixtureSheet(const QString& root, const QString& species, int cell,
                       std::optional<int> pixelSize) {
    const QString directory = root + u'/' + species;
    ASSERT_TRUE(QDir().mkpath(directory));
    QFile manifest(directory + QStringLiteral("/sheet.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(fixtureManifestJson(cell, pixelSize));
    ASSERT_TRUE(fixtureSheetImage(cell).save(directory + QStringLiteral("/sheet.png")));
}
