#include <QByteArray>
#include <QtGlobal>

namespace {

// Set before the test main creates the application, which reads the platform from here.
const bool kScreensConfigured = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CHISPIN_VIEW_SCREENS);
    return true;
}();

}  // namespace
