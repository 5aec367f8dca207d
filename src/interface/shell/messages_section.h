#pragma once

#include "companion/message_catalogue.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SettingsStore;

// The "Mensajes" section of the settings panel: what the mascot calls the user, and the user's own
// lines for each message of the catalogue, one foldable entry per message. Every change is stored
// at once; the lines of a message are kept one per line, trimmed, blank ones dropped.
class MessagesSection final : public QWidget {
    Q_OBJECT
public:
    explicit MessagesSection(SettingsStore& settings, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    // The title button of `key`'s entry; pressing it opens the entry and closes any other.
    QPushButton* titleButton(MessageKey key) const;
    QPlainTextEdit* textArea(MessageKey key) const;
    // The placeholders line under an open entry.
    QString hint(MessageKey key) const;
    bool isOpen(MessageKey key) const;
    bool hasOwnBadge(MessageKey key) const;
    // "Volver a los mensajes de fábrica", shown while any message holds text of the user's.
    QPushButton* resetButton() const { return m_reset; }

private:
    struct Entry {
        QPushButton* title = nullptr;
        QLabel* badge = nullptr;
        QWidget* body = nullptr;
        QPlainTextEdit* area = nullptr;
        QLabel* hint = nullptr;
        QString label;
    };

    QWidget* buildEntry(const CatalogueMessage& message, Entry& entry);
    void toggle(qsizetype index);
    void store();
    void showOwnText();
    void resetToFactory();

    SettingsStore& m_settings;
    QLineEdit* m_name;
    QList<Entry> m_entries;
    QPushButton* m_reset;
    qsizetype m_open = -1;
};
