#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cloud voice's clips on disk, one file per model, voice and text, kept for good: a phrase
// once generated plays again without the network and without a key.
class SpeechCache {
public:
    // `folder` is created when the first clip is stored.
    explicit SpeechCache(QString folder) : m_folder(std::move(folder)) {}

    // 64-bit FNV-1a of "model|voiceId|text" in 16 hex digits, then ".mp3". The voice id is taken
    // as given, so " a" and "a" are two files.
    static QString fileName(const QString& model, const QString& voiceId, const QString& text);

    const QString& folder() const { return m_folder; }
    // The stored clip, whatever its length; none when it cannot be read.
    std::optional<QByteArray> read(const QString& fileName) const;
    // Replaces the file whole through a temporary one, so a reader never sees half a clip and a
    // failed write leaves no file behind. False when it could not be stored.
    bool store(const QString& fileName, const QByteArray& clip) const;

private:
    QString m_folder;
};
