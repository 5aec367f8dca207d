/*
 * Checks that an anchor survives in the settings file and that malformed values read as no anchor.
 */
#include "placement/settings_anchor_store.h"
#include "settings/settings_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Wraps the text in an array, since the cases include a bare null, and takes the one element out
// again.
QJsonValue jsonValue(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

TEST(SettingsAnchorStore, KeepsWholePixelPointsAndIgnoresAnythingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    {
        // This scope destroys the first pair of stores, so the second pair has to get the point
        // from the file.
        SettingsStore settings(path);
        SettingsAnchorStore store(settings);
        EXPECT_FALSE(store.load().has_value()) << "absent by default";
        store.save(QPoint(1724, -32));
    }
    SettingsStore settings(path);
    SettingsAnchorStore store(settings);
    EXPECT_EQ(store.load(), QPoint(1724, -32)) << "kept across restarts";
    EXPECT_EQ(settings.readSetting(SettingKeys::windowAnchor).toObject(),
              (QJsonObject{{QStringLiteral("x"), 1724}, {QStringLiteral("y"), -32}}));

    for (const char* stored :
         {R"({"x": 1.5, "y": 2})", R"({"x": 1})", R"({"x": "1", "y": 2})", "[1, 2]", "null"}) {
        // Written past the anchor store, since its save can only produce well-formed points.
        settings.writeSetting(SettingKeys::windowAnchor, jsonValue(stored));
        EXPECT_FALSE(store.load().has_value()) << stored;
    }
}

}  // namespace
