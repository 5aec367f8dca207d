#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

class Clock;
class QLabel;
class QPushButton;
class Timer;

// The foldable guide of the avatar section: how to make a character with an image-generation
// service, tips, and one button per ready-made prompt that copies it. A copy that reached the
// clipboard shows "Copiado ✓" on its button for 1.5 s.
class AvatarGuide final : public QWidget {
    Q_OBJECT
public:
    static constexpr quint64 kCopiedMs = 1500;

    explicit AvatarGuide(Clock& clock, QWidget* parent = nullptr);
    ~AvatarGuide() override;

    bool isOpen() const;

private:
    void copy(const QString& key);
    void showCopied(const QString& key);

    QPushButton* m_title;
    QWidget* m_body;
    QHash<QString, QPushButton*> m_copy;
    QHash<QString, QString> m_labels;
    std::unique_ptr<Timer> m_copiedTimer;
    QString m_copied;
};
