#pragma once

#include "companion/agenda_record.h"
#include "host_client.h"
#include "shell/focus_return.h"

#include <QWidget>

#include <optional>

class ActionButton;
class QLabel;
class QVBoxLayout;

// The content of the "Agenda" panel: today's events and the open tasks by due day, or, while the
// account is not connected, the way to the settings. Titles come from other people's calendars
// and are shown as plain text. It only says which button was pressed.
class AgendaPanel final : public QWidget {
    Q_OBJECT
public:
    explicit AgendaPanel(QWidget* parent = nullptr);

    // Redraws from the shell's agenda state, at the time `nowMs`.
    void setAgendaState(const std::optional<GoogleStatus>& status,
                        const std::optional<Agenda>& agenda, const QString& error, bool loading,
                        qint64 nowMs);

    // Every text on show.
    QStringList texts() const;
    ActionButton* refreshButton() const { return m_refresh; }
    ActionButton* settingsButton() const { return m_settings; }

signals:
    void refreshPressed();
    void settingsRequested();

private:
    void fillBody(const std::optional<Agenda>& agenda, qint64 nowMs);

    QWidget* m_disconnected;
    QWidget* m_connected;
    QVBoxLayout* m_body;
    QLabel* m_error;
    QLabel* m_updated;
    ActionButton* m_refresh;
    ActionButton* m_settings;
    FocusReturn m_focusReturn{this};
};

// An event's or update's time as the panel shows it: "09:05".
QString agendaTime(qint64 ms);
