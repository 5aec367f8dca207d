#include "host_client.h"

#include "command_bridge.h"
#include "interface_logging.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

HostClient::HostClient(CommandBridge& bridge, QObject* parent) : QObject(parent), m_bridge(bridge) {
    connect(&bridge, &CommandBridge::alarm, this, &HostClient::alarm);
    connect(&bridge, &CommandBridge::fullscreenChanged, this, &HostClient::fullscreenChanged);
    connect(&bridge, &CommandBridge::alwaysOnTopChanged, this, &HostClient::alwaysOnTopChanged);
}

void HostClient::setHitRegions(const QList<QRectF>& regions, double ratio) {
    QJsonArray rects;
    for (const QRectF& rect : regions) {
        rects.append(QJsonObject{{QStringLiteral("x"), rect.x()},
                                 {QStringLiteral("y"), rect.y()},
                                 {QStringLiteral("w"), rect.width()},
                                 {QStringLiteral("h"), rect.height()}});
    }
    invoke(QStringLiteral("set_hit_regions"),
           {{QStringLiteral("regions"), rects}, {QStringLiteral("ratio"), ratio}});
}

void HostClient::primaryButtonHeld(QObject* context, std::function<void(bool held)> answer) {
    invoke(QStringLiteral("primary_button_held"), {},
           [context = QPointer<QObject>(context),
            answer = std::move(answer)](const CommandResult& result) {
               if (context)
                   answer(result.jsonValue().toBool(false));
           });
}

void HostClient::setAlarm(const QString& id, quint64 delayMs) {
    // A JSON number holds integers exactly up to 2^53, far beyond any delay asked for.
    invoke(QStringLiteral("set_alarm"),
           {{QStringLiteral("id"), id}, {QStringLiteral("delayMs"), static_cast<double>(delayMs)}});
}

void HostClient::cancelAlarm(const QString& id) {
    invoke(QStringLiteral("cancel_alarm"), {{QStringLiteral("id"), id}});
}

void HostClient::idleSeconds(QObject* context,
                             std::function<void(std::optional<qint64> seconds)> answer) {
    invoke(QStringLiteral("idle_seconds"), {},
           [context = QPointer<QObject>(context),
            answer = std::move(answer)](const CommandResult& result) {
               if (!context)
                   return;
               const QJsonValue seconds = result.jsonValue();
               answer(result.isError() || !seconds.isDouble()
                          ? std::nullopt
                          : std::optional<qint64>(seconds.toInteger()));
           });
}

void HostClient::setAlwaysOnTop(bool enabled) {
    invoke(QStringLiteral("set_always_on_top"), {{QStringLiteral("enabled"), enabled}});
}

void HostClient::setHideOnFullscreen(bool enabled) {
    invoke(QStringLiteral("set_hide_on_fullscreen"), {{QStringLiteral("enabled"), enabled}});
}

void HostClient::setKeepAwake(bool enabled) {
    invoke(QStringLiteral("set_keep_awake"), {{QStringLiteral("enabled"), enabled}});
}

void HostClient::autostartIsEnabled(QObject* context, std::function<void(bool enabled)> answer) {
    invoke(QStringLiteral("autostart_is_enabled"), {},
           [context = QPointer<QObject>(context),
            answer = std::move(answer)](const CommandResult& result) {
               if (context)
                   answer(result.jsonValue().toBool(false));
           });
}

void HostClient::autostartEnable(QObject* context, std::function<void(bool ok)> done) {
    invokeForSuccess(QStringLiteral("autostart_enable"), context, std::move(done));
}

void HostClient::autostartDisable(QObject* context, std::function<void(bool ok)> done) {
    invokeForSuccess(QStringLiteral("autostart_disable"), context, std::move(done));
}

void HostClient::hasFishKey(QObject* context, std::function<void(bool stored)> answer) {
    invoke(QStringLiteral("has_fish_key"), {},
           [context = QPointer<QObject>(context),
            answer = std::move(answer)](const CommandResult& result) {
               if (context)
                   answer(result.jsonValue().toBool(false));
           });
}

void HostClient::setFishKey(const QString& key, QObject* context,
                            std::function<void(bool ok)> done) {
    invokeForSuccess(QStringLiteral("set_fish_key"), context, std::move(done),
                     {{QStringLiteral("key"), key}});
}

void HostClient::deleteFishKey(QObject* context, std::function<void(bool ok)> done) {
    invokeForSuccess(QStringLiteral("delete_fish_key"), context, std::move(done));
}

void HostClient::invokeForSuccess(const QString& name, QObject* context,
                                  std::function<void(bool ok)> done, const QJsonObject& arguments) {
    invoke(name, arguments,
           [context = QPointer<QObject>(context),
            done = std::move(done)](const CommandResult& result) {
               if (context)
                   done(!result.isError());
           });
}

void HostClient::quit() {
    invoke(QStringLiteral("quit"), {});
}

void HostClient::logFrontend(const QString& level, const QString& message) {
    invoke(QStringLiteral("log_frontend"),
           {{QStringLiteral("level"), level}, {QStringLiteral("message"), message}});
}

void HostClient::fishTts(const QJsonObject& arguments, CommandReply reply) {
    m_bridge.invoke(QStringLiteral("fish_tts"), arguments, reply);
}

void HostClient::googleStatus(QObject* context,
                              std::function<void(std::optional<GoogleStatus>)> answer) {
    invokeGoogle(QStringLiteral("google_status"), {}, context,
                 [answer = std::move(answer)](const CommandResult& result) {
                     const QJsonObject status = result.jsonValue().toObject();
                     if (result.isError() || status.isEmpty())
                         answer(std::nullopt);
                     else
                         answer(GoogleStatus{status.value(QStringLiteral("has_client")).toBool(),
                                             status.value(QStringLiteral("connected")).toBool()});
                 });
}

void HostClient::googleSetClient(const QString& id, const QString& secret, QObject* context,
                                 GoogleDone done) {
    invokeGoogle(
        QStringLiteral("google_set_client"),
        {{QStringLiteral("id"), id}, {QStringLiteral("secret"), secret}}, context,
        [done = std::move(done)](const CommandResult& result) { done(result.errorText()); });
}

void HostClient::googleConnect(QObject* context, GoogleDone done) {
    invokeGoogle(
        QStringLiteral("google_connect"), {}, context,
        [done = std::move(done)](const CommandResult& result) { done(result.errorText()); });
}

void HostClient::googleDisconnect(QObject* context, GoogleDone done) {
    invokeGoogle(
        QStringLiteral("google_disconnect"), {}, context,
        [done = std::move(done)](const CommandResult& result) { done(result.errorText()); });
}

void HostClient::googleGet(const QString& url, QObject* context,
                           std::function<void(const QString& body, const QString& error)> answer) {
    invokeGoogle(QStringLiteral("google_get"), {{QStringLiteral("url"), url}}, context,
                 [answer = std::move(answer)](const CommandResult& result) {
                     answer(result.jsonValue().toString(), result.errorText());
                 });
}

void HostClient::invokeGoogle(const QString& name, const QJsonObject& arguments, QObject* context,
                              std::function<void(const CommandResult&)> answered) {
    m_bridge.invoke(name, arguments,
                    [name, context = QPointer<QObject>(context),
                     answered = std::move(answered)](const CommandResult& result) {
                        if (result.isError())
                            qCWarning(lcHost).noquote()
                                << name << "failed:" << result.errorText().section(u':', 0, 0);
                        if (context)
                            answered(result);
                    });
}

void HostClient::invoke(const QString& name, const QJsonObject& arguments,
                        std::function<void(const CommandResult&)> answered) {
    m_bridge.invoke(name, arguments,
                    [name, answered = std::move(answered)](const CommandResult& result) {
                        if (result.isError())
                            qCWarning(lcHost).noquote() << name << "failed:" << result.errorText();
                        if (answered)
                            answered(result);
                    });
}
