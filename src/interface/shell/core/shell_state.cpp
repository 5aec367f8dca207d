/*
 * Keeps one open view, at most one speech bubble, a queue of waiting messages and the animation
 * being played, and signals changes of view, bubble and animation. `say` and `ask` go through
 * `post`, which queues the message or hands it to `show`. `closeBubble` starts a short wait, after
 * which `showNextQueued` takes the next message, so closing keeps the queue moving. The end of
 * full screen or of a session lock also restarts it.
 */
#include "shell_state.h"

#include "clock.h"
#include "host_client.h"
#include "shell_window.h"

#include <algorithm>

namespace {

// Makes a new object at each call. `setAnimation` compares pointers, so a second request with the
// same name is announced too, as when another bubble starts `talk` again.
AnimationRequestPtr animationNamed(const QString& name) {
    AnimationRequest request;
    request.name = name;
    return std::make_shared<const AnimationRequest>(std::move(request));
}

}  // namespace

ShellState::ShellState(HostClient& host, Clock& clock, ShellWindow& window, Speak speak,
                       QObject* parent)
    : QObject(parent),
      m_window(window),
      m_speak(std::move(speak)),
      m_talkTimer(clock.createTimer()),
      m_waits(clock),
      m_animation(animationNamed(QStringLiteral("talk"))) {
    connect(&host, &HostClient::fullscreenChanged, this, &ShellState::onFullscreenChanged);
    connect(&host, &HostClient::sessionLockedChanged, this, &ShellState::onSessionLockedChanged);
}

ShellState::~ShellState() = default;

// The refresh starts before the view changes, and also when `view` is already open, since only
// `setView` checks for that.
void ShellState::openView(ShellView view) {
    if (view == ShellView::Today && m_refreshProgress)
        m_refreshProgress();
    if (view == ShellView::Agenda && m_googleConnected && m_refreshAgenda)
        m_refreshAgenda();
    setView(view);
}

void ShellState::mascotRightClicked() {
    setView(m_view == ShellView::Closed ? ShellView::Menu : ShellView::Closed);
}

void ShellState::escapePressed() {
    setView(ShellView::Closed);
}

void ShellState::hideWindow() {
    setView(ShellView::Closed);
    m_window.hide();
}

void ShellState::windowActivationChanged(bool active) {
    if (active)
        clearFilePickerOpen();
    else if (!m_filePickerOpen)
        setView(ShellView::Closed);
}

void ShellState::setRefreshProgress(std::function<void()> refresh) {
    m_refreshProgress = std::move(refresh);
}

void ShellState::setRefreshAgenda(std::function<void()> refresh) {
    m_refreshAgenda = std::move(refresh);
}

void ShellState::say(const QString& text, std::optional<Voice> voice, QList<BubbleAction> actions) {
    post({text, std::move(voice), std::move(actions), {}});
}

void ShellState::sayAfterCurrent(const QString& text, std::optional<Voice> voice) {
    if (m_bubble)
        m_queue.append({text, std::move(voice), {}, {}});
    else
        say(text, std::move(voice));
}

void ShellState::ask(const QString& text, std::optional<Voice> voice, QList<BubbleAction> actions,
                     std::function<void()> onUnanswered) {
    post({text, std::move(voice), std::move(actions), std::move(onUnanswered)});
}

void ShellState::post(Message message) {
    if (holdsMessages() || (m_bubble && !m_bubble->actions.isEmpty())) {
        m_queue.append(std::move(message));
        return;
    }
    show(std::move(message));
}

void ShellState::show(Message message) {
    if (message.voice && m_speak)
        m_speak(*message.voice);
    const quint64 id = ++m_bubbleCounter;
    const bool closesItself = message.actions.isEmpty();
    m_bubble = Bubble{id, std::move(message.text), std::move(message.actions),
                      std::move(message.onUnanswered)};
    emit bubbleChanged();
    setView(ShellView::Closed);
    // Brings a hidden mascot back for every message.
    m_window.show();
    if (!m_evolving) {
        setAnimation(animationNamed(QStringLiteral("talk")));
        // Restarts the count, so with two messages 1 s apart the mascot talks until 2.5 s after
        // the second one.
        m_talkTimer->stop();
        m_talkTimer->start(kTalkMs, [this] { settleAnimation(); });
    }
    // The timer carries this bubble's id, as the bubble may be replaced first. If bubble 1 appears
    // at 0 s and bubble 2 at 3 s, a timer of bubble 1 firing at 5 s finds id 2 and does nothing;
    // bubble 2 closes at 8 s.
    if (closesItself)
        m_waits.start(kBubbleCloseMs, [this, id] { closeBubble(id); });
}

void ShellState::closeBubble(std::optional<quint64> id) {
    if (id && (!m_bubble || m_bubble->id != *id))
        return;
    std::function<void()> onUnanswered;
    if (m_bubble) {
        // Taken out first, because the reset destroys the bubble along with its callback.
        onUnanswered = std::move(m_bubble->onUnanswered);
        m_bubble.reset();
        emit bubbleChanged();
    }
    m_waits.start(kNextQueuedMs, [this] { showNextQueued(); });
    // Runs last, with the bubble already gone, so that a message sent from the callback does not
    // have to wait behind the old one.
    if (onUnanswered)
        onUnanswered();
}

void ShellState::showNextQueued() {
    if (m_bubble || holdsMessages() || m_queue.isEmpty())
        return;
    post(m_queue.takeFirst());
}

void ShellState::pressAction(quint64 bubbleId, const QString& label) {
    if (!m_bubble || m_bubble->id != bubbleId)
        return;
    const auto action =
        std::find_if(m_bubble->actions.cbegin(), m_bubble->actions.cend(),
                     [&label](const BubbleAction& candidate) { return candidate.label == label; });
    if (action == m_bubble->actions.cend() || !action->onClick)
        return;
    // A copy: the action closes the bubble that holds it.
    const std::function<void()> onClick = action->onClick;
    // Cleared before the click runs: the action may close the bubble, and `closeBubble` would then
    // report an answered question as unanswered.
    m_bubble->onUnanswered = {};
    onClick();
}

void ShellState::setAnimation(AnimationRequestPtr request) {
    if (request == m_animation)
        return;
    m_animation = std::move(request);
    emit animationChanged(m_animation);
}

void ShellState::settleAnimation() {
    if (m_evolving)
        return;
    setAnimation(animationNamed(m_focusBlock ? QStringLiteral("focus") : QStringLiteral("idle")));
}

void ShellState::setFocusBlock(std::optional<FocusBlock> block) {
    if (block == m_focusBlock)
        return;
    m_focusBlock = block;
    emit focusBlockChanged();
}

void ShellState::setView(ShellView view) {
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged(view);
}

void ShellState::onFullscreenChanged(bool full) {
    m_fullscreen = full;
    // If the session is still locked, `showNextQueued` finds that and leaves the queue waiting.
    if (!full)
        showNextQueued();
}

void ShellState::onSessionLockedChanged(bool locked) {
    m_locked = locked;
    if (!locked)
        showNextQueued();
}
