#include "host_client.h"

#include "command_bridge.h"
#include "interface_logging.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

HostClient::HostClient(CommandBridge& bridge, QObject* parent)
    : QObject(parent), m_bridge(bridge) {}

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
