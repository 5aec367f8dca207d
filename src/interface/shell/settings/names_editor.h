#pragma once

#include "paused_write.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class SettingsStore;

// The "Nombre" section: the user's own names for the built-in mascot's five stages. Once the
// typing pauses (or the section is hidden), all five are stored at once and `onChange` is
// called, so every name on show follows.
class NamesEditor final : public QWidget {
    Q_OBJECT
public:
    NamesEditor(SettingsStore& settings, std::function<void()> onChange, QWidget* parent = nullptr);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void store();
    void resetToFactory();
    void showReset();

    SettingsStore& m_settings;
    std::function<void()> m_onChange;
    QLabel* m_avatarNote;
    QList<QLineEdit*> m_fields;
    QPushButton* m_reset;
    PausedWrite m_write{[this] { store(); }};
};
