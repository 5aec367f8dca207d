/*
 * Gives each test an empty settings file of its own and a way to store user-written message lines
 * in it.
 */
#pragma once

#include "settings/settings_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A settings store of its own in a temporary folder.
class MessagesFixture : public ::testing::Test {
protected:
    void setUserLines(const QString& key, const QStringList& lines) {
        // Read, changed and written back, so lines stored under other keys survive.
        QJsonObject messages = m_settings.readSetting(SettingKeys::messages).toObject();
        messages.insert(key, QJsonArray::fromStringList(lines));
        ASSERT_TRUE(m_settings.writeSetting(SettingKeys::messages, messages));
    }

    // Declared before the store, whose path comes from it, and therefore removed after it.
    QTemporaryDir m_dir;
    SettingsStore m_settings{m_dir.filePath(QStringLiteral("settings.json"))};
};
