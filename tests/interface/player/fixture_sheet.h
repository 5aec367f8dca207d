#pragma once

#include "mascot/loaded_sheet.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

// Small sheets whose cells are each one solid colour of their own, so the cell on show can be
// told from a single pixel.

QColor fixtureCellColour(int column, int row);
QImage fixtureSheetImage(int cell);
// The four standard animations; no pixelSize field when none is given.
QByteArray fixtureManifestJson(int cell, std::optional<int> pixelSize);
SheetPtr fixtureSheet(int cell, int pixelSize = 1);
// Writes "<root>/<species>/sheet.json" and "sheet.png".
void writeFixtureSheet(const QString& root, const QString& species, int cell,
                       std::optional<int> pixelSize = std::nullopt);
