#include "app_config.h"
#include "app_icon.h"
#include "clock.h"
#include "companion/local_database.h"
#include "freed_memory.h"
#include "host.h"
#include "main_window.h"
#include "mascot/sheet_loader.h"
#include "qt_arguments.h"
#include "settings/settings_store.h"
#include "shell/kit/accessible_roles.h"
#include "shell/kit/emoji_text_style.h"
#include "shell/stage/companion_interface.h"
#include "single_instance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The steps of a start, with the time from main: QT_LOGGING_RULES="chispin.startup.debug=true".
Q_LOGGING_CATEGORY(lcStartup, "chispin.startup", QtInfoMsg)

[[noreturn]] void stop(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(EXIT_FAILURE);
}

// How long `chispin --quit` waits for the running copy to end.
constexpr int kQuitWaitMs = 5000;

bool askedToQuit(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit") == 0)
            return true;
    return false;
}

// `chispin --quit`: the running copy of this user ends as with "Salir" (the installer asks so
// before it replaces the files). Without a window or a display.
int quitRunningCopy(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chispin"));
    SingleInstance instance(app_config::applicationId());
    if (instance.quitRunningCopy(kQuitWaitMs) != SingleInstance::Quit::StillRunning)
        return EXIT_SUCCESS;
    std::fprintf(stderr, "Chispín sigue abierto: no terminó en %d segundos.\n", kQuitWaitMs / 1000);
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (askedToQuit(argc, argv))
        return quitRunningCopy(argc, argv);
    const qint64 startedAtMs = SystemClock::shared().steadyMs();
    const auto mark = [startedAtMs](const char* step) {
        qCDebug(lcStartup) << step << "after" << SystemClock::shared().steadyMs() - startedAtMs
                           << "ms";
    };
    platform::setUpHeap();
#ifdef Q_OS_LINUX
    // Qt's X11 backing store sends frames through shared memory, and then waits for the server to
    // say it is done with the segment before the same area is painted again: one round trip and
    // two wakeups per animation frame. The sprite's rectangle is small, so sending its pixels over
    // the socket costs less.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
#endif
    QtArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    mark("application made");
    QApplication::setStyle(new EmojiTextStyle);
    // Before the first window exists: screen readers keep what they were told of an object.
    installAccessibleRoles();
    QCoreApplication::setApplicationName(QStringLiteral("chispin"));
    QGuiApplication::setApplicationDisplayName(app_config::productName());
    QCoreApplication::setApplicationVersion(app_config::version());
    // Qt's own dialogs (the file chooser where the system offers none) speak Spanish too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // The window is only hidden or shown, never the reason to end: only "Salir" and quit end.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(app_config::applicationId());
    switch (instance.claim()) {
    case SingleInstance::Claim::Run:
        break;
    case SingleInstance::Claim::HandedOver:
        return EXIT_SUCCESS;
    case SingleInstance::Claim::RunningCopyDoesNotAnswer:
        QMessageBox::warning(nullptr, app_config::productName(),
                             QStringLiteral("Ya hay un Chispín abierto, pero no responde. "
                                            "Ciérralo o reinicia la sesión, y vuelve a abrir "
                                            "Chispín."));
        return EXIT_FAILURE;
    }
    SettingsStore settings(SettingsStore::defaultFilePath());
    SheetLoader::readFirstSheetEarly(settings);

    const QIcon icon = loadAppIcon();
    if (icon.isNull())
        stop("falta el icono de la app");
    QGuiApplication::setWindowIcon(icon);
    mark("icon read");

    Host host(SystemClock::shared(), icon);
    QObject::connect(&instance, &SingleInstance::showRequested, &host, &Host::showMainWindow);
    QObject::connect(&instance, &SingleInstance::quitRequested, &host, &Host::quit);
    mark("window shown");
    host.start();
    mark("host started");

    CompanionInterface companion(host.window(), host.bridge(), SystemClock::shared(), settings,
                                 startedAtMs, LocalDatabase::defaultFilePath());
    mark("interface made");
    QObject::connect(&companion, &CompanionInterface::firstFrameShown, &host, &Host::showTrayIcon);
    companion.start();
    mark("interface started");
    return QApplication::exec();
}
