#pragma once

#include "companion/voice_output.h"
#include "paused_write.h"
#include "shell/kit/focus_return.h"

#include <QWidget>

class HostClient;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class SettingsStore;

// The cloud voice's settings: speaking aloud or not, the service key (stored in the system's
// credential store, never shown again), the voice, the model and the volume, a test of the voice
// and the warming of the cache with every fixed phrase. Every change stores the whole voice
// record at once.
class VoiceSection final : public QWidget {
    Q_OBJECT
public:
    VoiceSection(HostClient& host, SettingsStore& settings, VoiceOutput& voice,
                 QWidget* parent = nullptr);

    // The line under the buttons; empty while none shows.
    QString status() const;
    // The line that says the system has no voice to fall back on; empty while it does not show.
    QString systemVoiceNote() const;

protected:
    // The voice id typed last is stored as the panel closes.
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildKeyRow();
    QWidget* labelled(const QString& label, QWidget* input);
    VoiceSettings current() const;
    void store();
    void showKey(bool stored);
    void setBusy(bool busy);
    void showStatus(const QString& text);
    void saveKey();
    void deleteKey();
    void tryVoice();
    void warmUp();

    HostClient& m_host;
    SettingsStore& m_settings;
    VoiceOutput& m_voice;
    bool m_hasKey = false;
    bool m_busy = false;
    QCheckBox* m_enabled;
    QWidget* m_stored = nullptr;
    QPushButton* m_deleteKey = nullptr;
    QWidget* m_form = nullptr;
    QLineEdit* m_keyField = nullptr;
    QPushButton* m_saveKey = nullptr;
    QLineEdit* m_voiceId;
    QComboBox* m_model;
    QSlider* m_volume;
    QPushButton* m_try;
    QPushButton* m_warmUp;
    QLabel* m_status;
    QLabel* m_noSystemVoice;
    FocusReturn m_focusReturn{this};
    PausedWrite m_voiceIdWrite{[this] { store(); }};
};
