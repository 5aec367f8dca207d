#pragma once

#include "companion/clip_player_thread.h"
#include "companion/system_voice_thread.h"
#include "host_client.h"
#include "mascot/sheet_loader.h"
#include "placement/qt_window_port.h"
#include "placement/settings_anchor_store.h"
#include "placement/window_placement.h"
#include "widget_shell_window.h"

#include <QObject>

#include <memory>

class Clock;
class CommandBridge;
class CompanionCore;
class HitRegionsWatcher;
class MascotView;
class SettingsStore;
class StageViews;
class StageWidget;
class StandingStillTrim;

// The interface half inside the main window: the stage with the mascot of the stored stage at
// the stored size, placed where the user left it, with its bubbles, menu and panels above it and
// clicks passing through everywhere else; and behind them the companion itself.
class CompanionInterface final : public QObject {
    Q_OBJECT
public:
    // `startedAtMs` is the clock's steady time when the program started, for the log of the
    // first painted frame.
    CompanionInterface(QWidget& window, CommandBridge& bridge, Clock& clock,
                       SettingsStore& settings, qint64 startedAtMs, const QString& databasePath);
    ~CompanionInterface() override;

    void start();

signals:
    // The mascot is on screen: what can wait for it may start.
    void firstFrameShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSpriteSize(double spriteSize);
    void startDrag();
    void onFirstFrame();
    void onSpeciesChanged(const QString& species);
    void loadNextStageAhead(const QString& species);
    void onAvatarChange();

    QWidget& m_window;
    Clock& m_clock;
    SettingsStore& m_settings;
    qint64 m_startedAtMs;
    HostClient m_host;
    SheetLoader m_loader;
    QtWindowPort m_port;
    SettingsAnchorStore m_anchorStore;
    WindowPlacement m_placement;
    WidgetShellWindow m_shellWindow;
    SystemVoiceThread m_systemVoice;
    ClipPlayerThread m_clipPlayer;
    // Declared in the order they are made; they die in the reverse one. The stage lives in the
    // window (which outlives this object) and holds the mascot, which draws from m_loader.
    std::unique_ptr<CompanionCore> m_core;
    std::unique_ptr<StageWidget> m_stage;
    MascotView* m_mascot;
    std::unique_ptr<StageViews> m_views;
    std::unique_ptr<HitRegionsWatcher> m_hitRegions;
    std::unique_ptr<StandingStillTrim> m_trim;
    int m_avatarVersion = 0;
    bool m_restoreQueued = false;
    bool m_windowPainted = false;
    bool m_firstFrameShown = false;
};
