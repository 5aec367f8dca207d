#pragma once

#include "avatar/avatar_image_work.h"
#include "shell/bubbles/menu_bubble.h"
#include "shell/core/shell_view.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AgendaPanel;
class Clock;
class CompanionCore;
class FocusPanel;
class FocusPill;
class HostClient;
class PanelFrame;
class SettingsStore;
class SpeechBubble;
class StageWidget;
class Timer;
class TodayPanel;

// What the stage shows above the mascot, drawn from the companion's state: the speech bubble or
// the focus pill while no view is open, else the menu or a panel. Passes the user's acts on these
// widgets back to the companion, and keeps the running block's countdown in step every second.
class StageViews final : public QObject {
    Q_OBJECT
public:
    StageViews(CompanionCore& core, HostClient& host, SettingsStore& settings, Clock& clock,
               StageWidget& stage, QObject* parent = nullptr);
    ~StageViews() override;

    // The mascot's drawn size, which bounds a panel's height.
    void setSpriteSize(double spriteSize);
    // The image work of the avatar editor; the settings panel offers the editor once it is given.
    void setAvatarImageWork(AvatarImageWork work) { m_avatarWork = std::move(work); }

    SpeechBubble* speechBubble() const { return m_speech; }
    MenuBubble* menu() const { return m_menu; }
    FocusPill* pill() const { return m_pill; }

    // Asked for from outside the window (the tray, the desktop-wide shortcut, a second start): a
    // bubble waiting for an answer takes the keyboard, else the menu opens under it.
    void openFromOutside();
    PanelFrame* panel() const { return m_panel; }

signals:
    // A bubble, the menu, a panel or the pill appeared, went or changed its size: the
    // interactive regions need a fresh report.
    void changed();
    // The menu or a panel opened: the window should take the keyboard.
    void wantsKeyboard();
    // The user took their own avatar into use or went back to the built-in mascot.
    void avatarChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showView(ShellView view);
    void showBubble();
    void showFocusBlock();
    void showProgress();
    void showAgenda();
    void updateCountdown();
    struct PanelKind {
        ShellView view;
        MenuBubble::Entry entry;
        QString title;
        bool wide;
        QWidget* (StageViews::*make)();
        void (StageViews::*fill)();
    };
    static const PanelKind* panelKind(ShellView view);
    void openPanel(const PanelKind& kind);
    QWidget* makeTodayPanel();
    QWidget* makeFocusPanel();
    QWidget* makeNotesPanel();
    QWidget* makeAgendaPanel();
    QWidget* makeSettingsPanel();
    void fitPanel();
    void chooseEntry(MenuBubble::Entry entry);
    void updateVisibility();
    void placeFocus(ShellView view, ShellView panelBefore);

    CompanionCore& m_core;
    HostClient& m_host;
    SettingsStore& m_settings;
    Clock& m_clock;
    StageWidget& m_stage;
    SpeechBubble* m_speech;
    MenuBubble* m_menu;
    FocusPill* m_pill;
    PanelFrame* m_panel;
    // The panel's content while it is open; the frame deletes it on a change of panel.
    QPointer<TodayPanel> m_todayPanel;
    QPointer<FocusPanel> m_focusPanel;
    QPointer<AgendaPanel> m_agendaPanel;
    std::unique_ptr<Timer> m_countdown;
    ShellView m_panelView = ShellView::Closed;
    double m_spriteSize = 0;
    AvatarImageWork m_avatarWork;
};
