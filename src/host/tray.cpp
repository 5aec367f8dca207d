/*
 * Builds the tray icon with its menu and routes clicks to the handlers given at construction. Both
 * the menu's toggle entry and a plain click on the icon end in the same toggle handler. Each
 * handler must be set, since they are called unchecked, and the icon stays hidden until it is
 * shown through `icon()`.
 */
#include "tray.h"

bool trayActivationToggles(QSystemTrayIcon::ActivationReason reason) {
    return reason == QSystemTrayIcon::Trigger;
}

Tray::Tray(const QIcon& icon, const QString& tooltip, Handlers handlers) {
    m_icon.setObjectName(QStringLiteral("main-tray"));
    QAction* openMenu = m_menu.addAction(QStringLiteral("Abrir el menú de Chispín"));
    openMenu->setObjectName(QStringLiteral("open_menu"));
    connect(openMenu, &QAction::triggered, this, [h = handlers.openMenu] { h(); });
    QAction* toggle = m_menu.addAction(QStringLiteral("Mostrar / ocultar"));
    toggle->setObjectName(QStringLiteral("toggle"));
    m_alwaysOnTop = m_menu.addAction(QStringLiteral("Siempre encima"));
    m_alwaysOnTop->setObjectName(QStringLiteral("always_on_top"));
    m_alwaysOnTop->setCheckable(true);
    // Checking it from code does not emit `triggered`, so the handler runs only for the user's
    // clicks.
    m_alwaysOnTop->setChecked(true);
    m_menu.addSeparator();
    QAction* quit = m_menu.addAction(QStringLiteral("Salir"));
    quit->setObjectName(QStringLiteral("quit"));

    // Copies the handler, because the icon's connection below moves it away.
    connect(toggle, &QAction::triggered, this, [h = handlers.toggle] { h(); });
    // The item has already flipped its check mark when the click arrives.
    connect(m_alwaysOnTop, &QAction::triggered, this,
            [h = handlers.alwaysOnTop](bool checked) { h(checked); });
    connect(quit, &QAction::triggered, this, [h = handlers.quit] { h(); });

    m_icon.setIcon(icon);
    m_icon.setToolTip(tooltip);
    // The icon does not own the menu; `m_menu` is declared first and so outlives it.
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [h = std::move(handlers.toggle)](QSystemTrayIcon::ActivationReason reason) {
                if (trayActivationToggles(reason))
                    h();
            });
}
