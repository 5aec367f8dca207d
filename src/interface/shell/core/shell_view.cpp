/*
 * Maps each view to its fixed key in a switch without a default, so a compiler that warns about
 * unhandled enumerators can point out a new view that has no key yet.
 */
#include "shell_view.h"

QString viewName(ShellView view) {
    switch (view) {
        case ShellView::Closed:
            return QStringLiteral("closed");
        case ShellView::Menu:
            return QStringLiteral("menu");
        case ShellView::Focus:
            return QStringLiteral("focus");
        case ShellView::Notes:
            return QStringLiteral("notes");
        case ShellView::Today:
            return QStringLiteral("today");
        case ShellView::Agenda:
            return QStringLiteral("agenda");
        case ShellView::Settings:
            return QStringLiteral("settings");
    }
    return {};
}
