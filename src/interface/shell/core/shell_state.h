#pragma once

#include "companion/focus_block.h"
#include "mascot/animation_request.h"
#include "one_shot_timers.h"
#include "shell_message.h"
#include "shell_view.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class HostClient;
class ShellWindow;
class Timer;

// What is open around the mascot, the speech bubble on show and the messages waiting for it, what
// the mascot plays and the focus block it rests on. Widgets read this state and
// redraw on its signals; they report the user's acts through the methods below.
//
// Messages: `say` shows a bubble at once unless the full-screen flag is set or the bubble on show
// has actions; then the message waits in a first-in first-out queue, silent. A bubble without
// actions closes itself after 5 s; 400 ms after any bubble closes, the next waiting one is shown.
class ShellState final : public QObject {
    Q_OBJECT
public:
    // Starts saying a voice aloud without waiting for it (VoiceOutput::speak in the program).
    using Speak = std::function<void(const Voice& voice)>;

    static constexpr quint64 kBubbleCloseMs = 5'000;
    static constexpr quint64 kTalkMs = 2'500;
    static constexpr quint64 kNextQueuedMs = 400;

    // Listens to the host's full-screen reports through `host`.
    ShellState(HostClient& host, Clock& clock, ShellWindow& window, Speak speak,
               QObject* parent = nullptr);
    ~ShellState() override;

    // --- Views ---
    ShellView view() const { return m_view; }
    // Opens `view`, first starting the refresh of what it shows: the progress for `today`, the
    // agenda for `agenda` while Google is connected. Also for the menu (a panel's back button)
    // and `closed`.
    void openView(ShellView view);
    // A right-click on the mascot: the menu from `closed`, else back to `closed`.
    void mascotRightClicked();
    void escapePressed();
    // "👻 Ocultar": closes the view, then hides the window.
    void hideWindow();
    // The window gained or lost activation. Losing it closes the view unless a file picker is
    // open; gaining it means any file picker is gone.
    void windowActivationChanged(bool active);
    // Set while the avatar editor's file picker is open: its dialog takes activation away from
    // the window without the user leaving.
    void setFilePickerOpen() { m_filePickerOpen = true; }
    void clearFilePickerOpen() { m_filePickerOpen = false; }
    bool isFilePickerOpen() const { return m_filePickerOpen; }

    // The refreshes that opening `today` and `agenda` start; none does nothing.
    void setRefreshProgress(std::function<void()> refresh);
    void setRefreshAgenda(std::function<void()> refresh);
    // Whether the last Google status said connected.
    void setGoogleConnected(bool connected) { m_googleConnected = connected; }
    bool isGoogleConnected() const { return m_googleConnected; }

    // --- Bubbles ---
    // The one way to show a message: shows it, closing whatever view is open, or queues it.
    void say(const QString& text, std::optional<Voice> voice = std::nullopt,
             QList<BubbleAction> actions = {});
    // Like say, but a bubble on show keeps its time: this one follows it.
    void sayAfterCurrent(const QString& text, std::optional<Voice> voice);
    // A bubble with actions that must be answered: `onUnanswered` runs when it closes without one
    // of them pressed (another act closed it).
    void ask(const QString& text, std::optional<Voice> voice, QList<BubbleAction> actions,
             std::function<void()> onUnanswered);
    // Closes the bubble on show; with an id, only when the bubble on show has that id.
    void closeBubble(std::optional<quint64> id = std::nullopt);
    // Shows the first waiting message, unless a bubble is on show, the full-screen flag is set or
    // the session is locked.
    void showNextQueued();
    // The user pressed the action `label` of bubble `bubbleId`; a press on a bubble that is no
    // longer on show does nothing.
    void pressAction(quint64 bubbleId, const QString& label);
    // The bubble on show; it survives while a panel is open but is only drawn in `closed`.
    const std::optional<Bubble>& bubble() const { return m_bubble; }
    qsizetype queuedMessages() const { return m_queue.size(); }
    // Last word of the host's full-screen watcher; while set, every message waits.
    bool isFullscreen() const { return m_fullscreen; }
    // Whether the user's session is locked; while it is, every message waits, unspoken.
    bool isSessionLocked() const { return m_locked; }

    // --- Animation ---
    AnimationRequestPtr animation() const { return m_animation; }
    // Plays `request` as it is (the evolution, the settings panel's "Probar" buttons).
    void setAnimation(AnimationRequestPtr request);
    // Back to rest: `focus` while a focus block runs, else `idle`; nothing while evolving.
    void settleAnimation();
    // Set while the evolution plays: nothing else changes the animation meanwhile.
    void setEvolving(bool evolving) { m_evolving = evolving; }
    bool isEvolving() const { return m_evolving; }

    // --- Focus block ---
    const std::optional<FocusBlock>& focusBlock() const { return m_focusBlock; }
    // The routine settles the animation itself when a block starts or ends.
    void setFocusBlock(std::optional<FocusBlock> block);

signals:
    void viewChanged(ShellView view);
    // bubble() changed: shown, replaced or closed.
    void bubbleChanged();
    void animationChanged(const AnimationRequestPtr& request);
    void focusBlockChanged();

private:
    void setView(ShellView view);
    void post(Message message);
    void show(Message message);
    void onFullscreenChanged(bool full);
    void onSessionLockedChanged(bool locked);
    // Messages wait while the screen is given to another program or the session is locked.
    bool holdsMessages() const { return m_fullscreen || m_locked; }

    ShellWindow& m_window;
    Speak m_speak;
    std::unique_ptr<Timer> m_talkTimer;
    OneShotTimers m_waits;
    std::function<void()> m_refreshProgress;
    std::function<void()> m_refreshAgenda;

    ShellView m_view = ShellView::Closed;
    std::optional<Bubble> m_bubble;
    QList<Message> m_queue;
    quint64 m_bubbleCounter = 0;
    AnimationRequestPtr m_animation;
    std::optional<FocusBlock> m_focusBlock;
    bool m_fullscreen = false;
    bool m_locked = false;
    bool m_evolving = false;
    bool m_filePickerOpen = false;
    bool m_googleConnected = false;
};
