#pragma once

#include <QString>

#include <functional>

class QWidget;

// Opens the system's file chooser for one existing file: the desktop portal or the platform's
// own dialog where Qt reaches one, else Qt's dialog with Spanish labels. It starts in the user's
// pictures folder and stands over `over`'s window without taking on its style sheet, so it looks
// like any dialog of the system. `chosen` gets the path once a file is chosen.
void chooseFile(QWidget* over, const QString& title, const QString& filter,
                std::function<void(const QString& path)> chosen);
