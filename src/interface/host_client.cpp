/*
 * Turns typed calls into host commands and sends them over the command bridge, and relays the
 * bridge's events. Apart from the cloud voice's clip, commands pass through the private `invoke`
 * templates at the end, which decode the reply, log a failure and then hand the outcome to the
 * caller while its context lives. Questions reduce that outcome to a plain value, so a caller
 * cannot tell a failure from the fallback; commands taking a `CommandDone` pass the whole result
 * on. The object keeps only a reference to the bridge, which must outlive every call made through
 * it.
 */
#include "host_client.h"

#include "command_bridge.h"
#include "host_commands.h"
#include "interface_logging.h"

#include <QPointer>

namespace commands = host_commands;

HostClient::HostClient(CommandBridge& bridge, QObject* parent) : QObject(parent), m_bridge(bridge) {
    // Signal joined to signal: an event is re-emitted as it arrives, with no state kept here, so a
    // listener that connects late gets no replay of earlier ones.
    connect(&bridge, &CommandBridge::alarm, this, &HostClient::alarm);
    connect(&bridge, &CommandBridge::fullscreenChanged, this, &HostClient::fullscreenChanged);
    connect(&bridge, &CommandBridge::alwaysOnTopChanged, this, &HostClient::alwaysOnTopChanged);
    connect(&bridge, &CommandBridge::clockChanged, this, &HostClient::clockChanged);
    connect(&bridge, &CommandBridge::sessionLockedChanged, this, &HostClient::sessionLockedChanged);
    connect(&bridge, &CommandBridge::menuRequested, this, &HostClient::menuRequested);
}

void HostClient::setHitRegions(const QList<QRectF>& regions, double ratio) {
    // Coordinates go over unscaled, with the ratio beside them. An empty list is sent like any
    // other.
    RectList rects;
    rects.reserve(regions.size());
    for (const QRectF& rect : regions)
        rects.append(Rect{rect.x(), rect.y(), rect.width(), rect.height()});
    invoke(commands::set_hit_regions.call(rects, ratio));
}

void HostClient::primaryButtonHeld(QObject* context, std::function<void(bool held)> answer) {
    invoke(commands::primary_button_held.call(), context,
           [answer = std::move(answer)](const Result<bool>& held) { answer(held.valueOr(false)); });
}

void HostClient::setAlarm(const QString& id, quint64 delayMs) {
    invoke(commands::set_alarm.call(id, delayMs));
}

void HostClient::cancelAlarm(const QString& id) {
    invoke(commands::cancel_alarm.call(id));
}

void HostClient::idleSeconds(QObject* context,
                             std::function<void(std::optional<qint64> seconds)> answer) {
    invoke(commands::idle_seconds.call(), context,
           [answer = std::move(answer)](const Result<quint64>& seconds) {
               // The optional's type is spelled out because the host counts in unsigned seconds
               // and the callers take signed ones. Zero seconds stays a real answer, distinct from
               // none.
               answer(seconds.isError() ? std::nullopt : std::optional<qint64>(seconds.value()));
           });
}

void HostClient::setAlwaysOnTop(bool enabled) {
    invoke(commands::set_always_on_top.call(enabled));
}

void HostClient::setHideOnFullscreen(bool enabled) {
    invoke(commands::set_hide_on_fullscreen.call(enabled));
}

void HostClient::setKeepAwake(bool enabled) {
    invoke(commands::set_keep_awake.call(enabled));
}

void HostClient::setGlobalShortcut(bool enabled, QObject* context, CommandDone done) {
    invoke(commands::set_global_shortcut.call(enabled), context, std::move(done));
}

void HostClient::autostartIsEnabled(QObject* context, std::function<void(bool enabled)> answer) {
    invoke(commands::autostart_is_enabled.call(), context,
           [answer = std::move(answer)](const Result<bool>& enabled) {
               answer(enabled.valueOr(false));
           });
}

void HostClient::autostartEnable(QObject* context, CommandDone done) {
    invoke(commands::autostart_enable.call(), context, std::move(done));
}

void HostClient::autostartDisable(QObject* context, CommandDone done) {
    invoke(commands::autostart_disable.call(), context, std::move(done));
}

void HostClient::hasFishKey(QObject* context, std::function<void(bool stored)> answer) {
    invoke(commands::has_fish_key.call(), context,
           [answer = std::move(answer)](const Result<bool>& stored) {
               answer(stored.valueOr(false));
           });
}

void HostClient::setFishKey(const QString& key, QObject* context, CommandDone done) {
    invoke(commands::set_fish_key.call(key), context, std::move(done));
}

void HostClient::deleteFishKey(QObject* context, CommandDone done) {
    invoke(commands::delete_fish_key.call(), context, std::move(done));
}

void HostClient::hasSystemVoice(QObject* context, std::function<void(bool has)> answer) {
    // The fallback is true here, unlike the other yes-or-no questions, so the defaults cannot be
    // merged into one.
    invoke(commands::has_system_voice.call(), context,
           [answer = std::move(answer)](const Result<bool>& has) { answer(has.valueOr(true)); });
}

void HostClient::quit() {
    invoke(commands::quit.call());
}

void HostClient::logFrontend(const QString& level, const QString& message) {
    invoke(commands::log_frontend.call(level, message));
}

void HostClient::fishTts(const QString& text, const QString& voiceId, const QString& model,
                         std::function<void(const Result<QByteArray>& clip)> reply) {
    // Goes to the bridge directly, since `invoke` would log the failure. That also skips the
    // context check: `reply` runs whenever the bridge answers, even if the asker is gone, so it
    // must guard whatever it captures and must not be empty.
    const CommandCall<QByteArray> call = commands::fish_tts.call(text, voiceId, model);
    m_bridge.invoke(call.name, call.arguments,
                    [reply = std::move(reply)](const CommandResult& result) {
                        reply(receivedAnswer<QByteArray>(result));
                    });
}

void HostClient::googleStatus(QObject* context,
                              std::function<void(std::optional<GoogleStatus>)> answer) {
    invoke(
        commands::google_status.call(), context,
        [answer = std::move(answer)](const Result<GoogleStatus>& status) {
            answer(status.isError() ? std::nullopt : std::optional(status.value()));
        },
        FailureLog::CodeOnly);
}

void HostClient::googleSetClient(const QString& id, const QString& secret, QObject* context,
                                 CommandDone done) {
    invoke(commands::google_set_client.call(id, secret), context, std::move(done),
           FailureLog::CodeOnly);
}

void HostClient::googleConnect(QObject* context, CommandDone done) {
    invoke(commands::google_connect.call(), context, std::move(done), FailureLog::CodeOnly);
}

void HostClient::googleDisconnect(QObject* context, CommandDone done) {
    invoke(commands::google_disconnect.call(), context, std::move(done), FailureLog::CodeOnly);
}

void HostClient::googleGet(const QString& url, QObject* context,
                           std::function<void(const Result<QString>& body)> answer) {
    // Only the log is shortened; `answer` still receives the full error text.
    invoke(commands::google_get.call(url), context, std::move(answer), FailureLog::CodeOnly);
}

template <typename Answer>
void HostClient::invoke(const CommandCall<Answer>& call, QObject* context,
                        Answered<Answer> answered, FailureLog log) {
    // The callback holds copies and never `this`, so it does not depend on this client still
    // existing when the reply comes. The context is held weakly: a null one, or one deleted
    // meanwhile, means the answer is dropped.
    m_bridge.invoke(
        call.name, call.arguments,
        [name = call.name, context = QPointer<QObject>(context), answered = std::move(answered),
         log](const CommandResult& result) {
            const Result<Answer> answer = receivedAnswer<Answer>(result);
            if (answer.isError()) {
                const QString error = answer.error();
                // With `CodeOnly` the text up to the first colon is kept: "denied: some body" is
                // logged as "denied". An error without a colon is logged whole, so the host's
                // errors must put the code first.
                qCWarning(lcHost).noquote()
                    << name << "failed:"
                    << (log == FailureLog::CodeOnly ? error.section(u':', 0, 0) : error);
            }
            // Checked after logging, so a failure reaches the log even when nobody is left to hear
            // the answer.
            if (answered && context)
                answered(answer);
        });
}

template <typename Answer>
void HostClient::invoke(const CommandCall<Answer>& call) {
    // The empty braces make an empty function, so a reply is only checked for failure. They
    // compile because `Answered` is left out of template deduction and `Answer` comes from `call`
    // alone.
    invoke(call, this, {});
}
