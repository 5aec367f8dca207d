#pragma once

#include "settings/settings_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

// A settings store read from a file that holds exactly `texts` (key → stored JSON), as if an
// earlier run had left it, whatever the values' types.
class StoredSettings {
public:
    SettingsStore& with(const QJsonObject& texts) {
        const QString path = m_dir.filePath(QStringLiteral("settings.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QJsonDocument(texts).toJson());
        file.close();
        m_store = std::make_unique<SettingsStore>(path);
        return *m_store;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
};
