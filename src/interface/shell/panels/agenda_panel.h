#pragma once

#include "companion/agenda_record.h"
#include "host_client.h"
#include "shell/kit/focus_return.h"
#include "shell/kit/panel_room.h"

#include <QWidget>

#include <optional>

class ActionButton;
class AgendaList;
class QLabel;

// The content of the "Agenda" panel: today's events and the open tasks by due day, or, while the
// account is not connected, the way to the settings. Titles come from other people's calendars
// and are shown as plain text. It only says which button was pressed.
class AgendaPanel final : public QWidget, public PanelRoom {
    Q_OBJECT
public:
    explicit AgendaPanel(QWidget* parent = nullptr);

    // Redraws from the shell's agenda state, at the time `nowMs`.
    void setAgendaState(const std::optional<GoogleStatus>& status,
                        const std::optional<Agenda>& agenda, const QString& error, bool loading,
                        qint64 nowMs);

    // Every text on show.
    QStringList texts() const;

    // The list gives up height before the panel has to scroll: one scroll bar at a time.
    void setRoom(int height) override;

signals:
    void refreshPressed();
    void settingsRequested();

protected:
    bool event(QEvent* event) override;

private:
    // What the lines depend on; they are made again only when it changes, not when a read starts
    // or ends.
    struct Shown {
        bool read = false;
        qint64 updatedAt = 0;
        QString day;
        qsizetype pastEvents = 0;
        bool operator==(const Shown&) const = default;
    };

    void fitListToRoom();

    QWidget* m_disconnected;
    QWidget* m_connected;
    AgendaList* m_list;
    std::optional<Shown> m_shown;
    int m_room = 0;
    QLabel* m_error;
    QLabel* m_updated;
    ActionButton* m_refresh;
    ActionButton* m_settings;
    FocusReturn m_focusReturn{this};
};
