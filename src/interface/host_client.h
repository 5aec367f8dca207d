#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>

class CommandBridge;
class CommandResult;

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

signals:
    void alarm(const QString& id);
    void fullscreenChanged(bool full);
    void alwaysOnTopChanged(bool enabled);

private:
    void invoke(const QString& name, const QJsonObject& arguments,
                std::function<void(const CommandResult&)> answered = {});

    CommandBridge& m_bridge;
};
