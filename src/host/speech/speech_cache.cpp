/*
 * Maps a model, voice and text to a file name and keeps the clip's bytes under it. Reading and
 * storing share no state but the folder, so callers must pass both the same name.
 */
#include "speech_cache.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QString SpeechCache::fileName(const QString& model, const QString& voiceId, const QString& text) {
    const QByteArray key = (model + u'|' + voiceId + u'|' + text).toUtf8();
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : key) {
        // Without the cast, a signed `char` of a non-ASCII byte would flip the hash's upper bits
        // and change the file name.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return u"%1.mp3"_s.arg(hash, 16, 16, QLatin1Char('0'));
}

std::optional<QByteArray> SpeechCache::read(const QString& fileName) const {
    QFile file(QDir(m_folder).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray clip = file.readAll();
    // `readAll` can return part of a clip when reading fails, so the error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return clip;
}

bool SpeechCache::store(const QString& fileName, const QByteArray& clip) const {
    QDir().mkpath(m_folder);
    QSaveFile file(QDir(m_folder).filePath(fileName));
    return file.open(QIODevice::WriteOnly) && file.write(clip) == clip.size() && file.commit();
}
