#pragma once

#include <QHash>
#include <QWidget>

class GoogleSection;
class HostClient;
class QCheckBox;
class QEvent;
class QLabel;
class QPushButton;
class QSlider;
class SettingsStore;
class VoiceOutput;

// The content of the settings panel, its sections top to bottom: "Sistema" (the mascot's size,
// always on top, start at log-on, hiding during full-screen programs, keeping the PC awake),
// "Mensajes", "Voz (Fish Audio)", "Google Calendar y Tasks" and "Probar" (the animations and the
// water reminder on demand).
//
// The size reaches the companion when the pointer or a key is released on the slider, so the
// mascot is rescaled once per adjustment, or at once when the value changes in one step. The
// always-on-top box follows only what the host reports; the start-at-log-on box shows what the
// host's registration says, after it said it. Both ask the system whatever flips them.
class SettingsPanel final : public QWidget {
    Q_OBJECT
public:
    SettingsPanel(HostClient& host, SettingsStore& settings, VoiceOutput& voice, bool alwaysOnTop,
                  int mascotSize, QWidget* parent = nullptr);

    // The host reported the window's always-on-top flag.
    void setAlwaysOnTop(bool enabled);
    // Frames `content` as the section `legend` and puts it in its place among the sections.
    void addSection(const QString& legend, QWidget* content);

    QString sizeText() const;
    GoogleSection* google() const { return m_google; }

signals:
    void mascotSizeChosen(int percent);
    // The user asked to switch always on top to the opposite of what the host last reported.
    void alwaysOnTopToggled();
    // "Reposo", "Foco" or "Hablar": the animation `idle`, `focus` or `talk`.
    void previewRequested(const QString& animation);
    void waterTestRequested();
    void globalShortcutToggled(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSystem();
    QWidget* buildTry();
    QWidget* checkRow(QCheckBox* box, const QString& text);
    void showSize(int percent);
    void chooseSize();
    void switchAutostart(bool wanted);
    static void showConfirmed(QCheckBox* box, bool checked);

    HostClient& m_host;
    SettingsStore& m_settings;
    QLabel* m_sizeLabel = nullptr;
    QSlider* m_size = nullptr;
    // The size the mascot has; the slider shows another only while it is dragged or a key is
    // held on it.
    int m_chosenSize = 0;
    bool m_sizeKeyHeld = false;
    QCheckBox* m_alwaysOnTop = nullptr;
    QCheckBox* m_autostart = nullptr;
    QCheckBox* m_hideOnFullscreen = nullptr;
    QCheckBox* m_keepAwake = nullptr;
    QCheckBox* m_globalShortcut = nullptr;
    GoogleSection* m_google = nullptr;
    QList<QPushButton*> m_tryButtons;
    // Each check box row and its box.
    QHash<QObject*, QCheckBox*> m_rows;
};
