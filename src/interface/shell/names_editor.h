#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class SettingsStore;

// The "Nombre" section: the user's own names for the built-in mascot's five stages. Every
// keystroke stores all five at once and calls `onChange`, so every name on show follows.
class NamesEditor final : public QWidget {
    Q_OBJECT
public:
    NamesEditor(SettingsStore& settings, std::function<void()> onChange, QWidget* parent = nullptr);

    // Stage 1 to 5.
    QLineEdit* field(int stage) const { return m_fields.value(stage - 1); }
    // Shown while a custom avatar is stored.
    QLabel* avatarNote() const { return m_avatarNote; }
    // "Volver a los nombres de fábrica", shown while any field holds a name.
    QPushButton* resetButton() const { return m_reset; }

private:
    void store();
    void resetToFactory();
    void showReset();

    SettingsStore& m_settings;
    std::function<void()> m_onChange;
    QLabel* m_avatarNote;
    QList<QLineEdit*> m_fields;
    QPushButton* m_reset;
};
