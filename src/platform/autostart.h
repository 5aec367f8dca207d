#pragma once

#include <string>

namespace platform {

// The registration that starts the program when the user logs on.
// Windows: a value named after the app under HKCU\Software\Microsoft\Windows\CurrentVersion\Run
// holding the quoted executable path; a value the user switched off in Task Manager or Settings
// (under ...\Explorer\StartupApproved\Run) counts as disabled, and enabling or disabling clears
// that switch. Linux: an XDG autostart desktop entry
// "$XDG_CONFIG_HOME/autostart/<name>.desktop" (default ~/.config), <name> being the app name in
// lower-case ASCII letters and digits, accents dropped, any other run of characters as one '-'
// ("Chispín" → chispin.desktop); an entry switched off by the desktop (Hidden=true,
// X-GNOME-Autostart-enabled=false) counts as disabled.
class Autostart {
public:
    // `appName` names the registration (UTF-8); `executablePath` is the program to start, with no
    // arguments (UTF-8).
    Autostart(std::string appName, std::string executablePath);

    bool isEnabled() const;
    // Empty on success, else the system's description of the failure.
    std::string enable();
    std::string disable();

private:
    std::string m_appName;
    std::string m_executablePath;
};

}  // namespace platform
