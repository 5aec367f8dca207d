#pragma once

#include "companion/message_catalogue.h"
#include "paused_write.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SettingsStore;

// The "Mensajes" section of the settings panel: what the mascot calls the user, and the user's own
// lines for each message of the catalogue, one foldable entry per message. Every change is stored
// once the typing pauses, and at once when the panel closes; the lines of a message are kept one
// per line, trimmed, blank ones dropped.
class MessagesSection final : public QWidget {
    Q_OBJECT
public:
    explicit MessagesSection(SettingsStore& settings, QWidget* parent = nullptr);

    // The placeholders line under an open entry.
    QString hint(MessageKey key) const;
    bool isOpen(MessageKey key) const;
    bool hasOwnBadge(MessageKey key) const;
    // Stores what is still waiting for a pause in the typing.
    void flush();

protected:
    void hideEvent(QHideEvent* event) override;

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
    void storeName();
    void showOwnText();
    void resetToFactory();

    SettingsStore& m_settings;
    QLineEdit* m_name;
    QList<Entry> m_entries;
    QPushButton* m_reset;
    qsizetype m_open = -1;
    PausedWrite m_nameWrite{[this] { storeName(); }};
    PausedWrite m_messagesWrite{[this] { store(); }};
};
