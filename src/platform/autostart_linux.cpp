#include "autostart.h"

namespace platform {
Autostart::Autostart(std::string appName, std::string executablePath)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)) {}
bool Autostart::isEnabled() const { return false; }
std::string Autostart::enable() { return "not implemented"; }
std::string Autostart::disable() { return {}; }
}  // namespace platform
