#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>
#include <optional>
#include <type_traits>

#include "command_answer.h"
#include "host_command.h"

class CommandBridge;

// The outcome of a command that gives nothing back, with the host's reason when it failed.
using CommandDone = std::function<void(const Result<Nothing>& outcome)>;

// The interface's side of the command bridge: one typed call per host command it uses, so no
// widget builds command arguments by hand. A failed command is logged and otherwise ignored.
// The host's events are passed on as this object's signals.
class HostClient final : public QObject {
    Q_OBJECT
public:
    explicit HostClient(CommandBridge& bridge, QObject* parent = nullptr);

    // The window's interactive rectangles in device-independent pixels, and the ratio that turns
    // the window's physical pixels into them.
    void setHitRegions(const QList<QRectF>& regions, double ratio);
    // Whether the primary mouse button is held down, as the system sees it; false when the host
    // cannot tell. The answer is dropped once `context` is gone.
    void primaryButtonHeld(QObject* context, std::function<void(bool held)> answer);
    // Arms the one-shot alarm `id` to fire after `delayMs`, replacing a pending one of that id.
    void setAlarm(const QString& id, quint64 delayMs);
    void cancelAlarm(const QString& id);
    // Seconds since the user's last keyboard or mouse input; none when the host could not tell.
    void idleSeconds(QObject* context, std::function<void(std::optional<qint64> seconds)> answer);

    void setAlwaysOnTop(bool enabled);
    void setHideOnFullscreen(bool enabled);
    void setKeepAwake(bool enabled);
    void setGlobalShortcut(bool enabled, QObject* context, CommandDone done);
    // Whether the program is registered to start at log-on; a failed question answers false.
    void autostartIsEnabled(QObject* context, std::function<void(bool enabled)> answer);
    // Registers the program to start at log-on, or removes the registration. Answers are dropped
    // once `context` is gone.
    void autostartEnable(QObject* context, CommandDone done);
    void autostartDisable(QObject* context, CommandDone done);
    void quit();
    // A line for the program's log, as the interface's console writes it.
    void logFrontend(const QString& level, const QString& message);
    // The cloud voice's clip of `text` in voice `voiceId` by `model`. Not logged here: the voice
    // output keeps the reason of a failure for the user.
    void fishTts(const QString& text, const QString& voiceId, const QString& model,
                 std::function<void(const Result<QByteArray>& clip)> reply);
    // Whether the cloud voice's key is stored; a failed question answers false.
    void hasFishKey(QObject* context, std::function<void(bool stored)> answer);
    // Stores the cloud voice's key (trimmed by the host; a blank key removes it), or removes it.
    // Answers are dropped once `context` is gone.
    void setFishKey(const QString& key, QObject* context, CommandDone done);
    void deleteFishKey(QObject* context, CommandDone done);
    // Whether the system has a Spanish voice to fall back on; a failed question answers true.
    void hasSystemVoice(QObject* context, std::function<void(bool has)> answer);

    // The Google commands. Answers are dropped once `context` is gone; failures are logged by
    // their code alone, since an error text may carry a body from Google.
    // None when the host could not tell.
    void googleStatus(QObject* context, std::function<void(std::optional<GoogleStatus>)> answer);
    void googleSetClient(const QString& id, const QString& secret, QObject* context,
                         CommandDone done);
    // Answers once the sign-in in the browser has ended, after minutes at most.
    void googleConnect(QObject* context, CommandDone done);
    void googleDisconnect(QObject* context, CommandDone done);
    // The body read from `url`.
    void googleGet(const QString& url, QObject* context,
                   std::function<void(const Result<QString>& body)> answer);

signals:
    void alarm(const QString& id);
    void fullscreenChanged(bool full);
    void alwaysOnTopChanged(bool enabled);
    // See CommandBridge::clockChanged.
    void clockChanged(qint64 movedMs, bool woke);
    void sessionLockedChanged(bool locked);
    void menuRequested();

private:
    template <typename Answer>
    using Answered = std::type_identity_t<std::function<void(const Result<Answer>&)>>;

    // How much of a failure's text goes to the log: a Google error may carry a body from Google.
    enum class FailureLog { Whole, CodeOnly };
    // Logs a failure; `answered` runs only while `context` lives.
    template <typename Answer>
    void invoke(const CommandCall<Answer>& call, QObject* context, Answered<Answer> answered,
                FailureLog log = FailureLog::Whole);
    template <typename Answer>
    void invoke(const CommandCall<Answer>& call);

    CommandBridge& m_bridge;
};
