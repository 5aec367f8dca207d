#pragma once

#include "host_client.h"
#include "shell/kit/focus_return.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The "Google Calendar y Tasks" settings: the OAuth client to paste while none is stored (or
// while the user changes it), "Conectado ✓" with "Desconectar" while connected, else "Conectar con
// Google". One action at a time; each says how it went underneath, and a successful one
// announces `changed` so the status and the agenda are read again.
class GoogleSection final : public QWidget {
    Q_OBJECT
public:
    explicit GoogleSection(HostClient& host, QWidget* parent = nullptr);

    // The shell's last Google status.
    void setStatus(const std::optional<GoogleStatus>& status);

    QString message() const;

signals:
    void changed();

private:
    using Action = std::function<void(CommandDone done)>;
    void run(const Action& action, const QString& pending, const QString& success);
    void update();

    HostClient& m_host;
    std::optional<GoogleStatus> m_status;
    bool m_changing = false;
    bool m_busy = false;
    QWidget* m_clientForm;
    QWidget* m_connectedForm;
    QWidget* m_connectForm;
    QLineEdit* m_id;
    QLineEdit* m_secret;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_disconnect;
    QPushButton* m_connect;
    QPushButton* m_change;
    QLabel* m_message;
    FocusReturn m_focusReturn{this};
};
