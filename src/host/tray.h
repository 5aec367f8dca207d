#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>

// The handle of the tray menu's "Siempre encima" check item.
struct TrayItems {
    QPointer<QAction> alwaysOnTop;
};

// Whether an activation of the tray icon toggles the main window: only a left click, which the
// platform reports once the button is released.
bool trayActivationToggles(QSystemTrayIcon::ActivationReason reason);

// The tray icon "main-tray" and its menu: "Abrir el menú de Chispín" (the companion's own menu,
// under the keyboard), "Mostrar / ocultar", "Siempre encima", a separator, "Salir". No entry has a
// keyboard accelerator; the menu opens on a right click, or from the panel's keyboard.
class Tray final : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> openMenu;
        std::function<void()> toggle;
        std::function<void(bool checked)> alwaysOnTop;
        std::function<void()> quit;
    };

    Tray(const QIcon& icon, const QString& tooltip, Handlers handlers);

    TrayItems items() const { return TrayItems{m_alwaysOnTop}; }
    QMenu& menu() { return m_menu; }
    QSystemTrayIcon& icon() { return m_icon; }

private:
    QMenu m_menu;
    QAction* m_alwaysOnTop = nullptr;
    QSystemTrayIcon m_icon;
};
