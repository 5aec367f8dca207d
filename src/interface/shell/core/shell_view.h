#pragma once

#include <QString>

// What is open around the mascot; exactly one at a time.
enum class ShellView { Closed, Menu, Focus, Notes, Today, Agenda, Settings };

// The view's key: "closed", "menu", "focus", "notes", "today", "agenda" or "settings".
QString viewName(ShellView view);
