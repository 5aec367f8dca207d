// The host and the interface assembled as the program assembles them, in this process and on
// real files, without a desktop: Qt's offscreen platform and no X display.

#include "app_icon.h"
#include "clock.h"
#include "database_rig.h"
#include "host.h"
#include "host_client.h"
#include "main_window.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "shell/bubbles/speech_bubble.h"
#include "shell/stage/companion_interface.h"
#include "wait_until.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AssembledCompanion, StartsAnswersTheBridgeAndEndsOnSalir) {
    QTemporaryDir home;
    // The start-at-log-on entry, the voice's cache and the like go to a home of the test's own.
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, home.filePath(QString::fromLatin1(folder)).toUtf8());
    const QString settingsPath = home.filePath(u"settings.json"_s);
    const QString databasePath = home.filePath(u"asistente.db"_s);
    {
        Host host(SystemClock::shared(), loadAppIcon());
        host.start();
        SettingsStore settings(settingsPath);
        CompanionInterface companion(host.window(), host.bridge(), SystemClock::shared(), settings,
                                     SystemClock::shared().steadyMs(), databasePath);
        companion.start();

        // It starts: the greeting stands above the mascot, and the first start is registered to
        // start at log-on, through the host.
        EXPECT_TRUE(waitUntil([&] {
            for (const SpeechBubble* bubble : host.window().findChildren<SpeechBubble*>())
                if (!bubble->isHidden() && bubble->text() == u"¡Hola, Entrenador!"_s)
                    return true;
            return false;
        }));
        EXPECT_TRUE(waitUntil(
            [&] { return settings.readSetting(SettingKeys::autostartInitialized).toBool(); }));

        // A command goes in through the bridge and its event comes back out.
        HostClient client(host.bridge());
        QSignalSpy fired(&client, &HostClient::alarm);
        client.setAlarm(u"assembled"_s, 10);
        EXPECT_TRUE(waitUntil([&] { return fired.contains(QVariantList{u"assembled"_s}); }));

        // "Salir" ends the event loop with status 0; then everything is let go in the program's
        // order.
        QTimer::singleShot(0, &client, [&client] { client.quit(); });
        EXPECT_EQ(QApplication::exec(), 0);
    }
    // What it wrote stays whole for the next start.
    EXPECT_TRUE(
        SettingsStore(settingsPath).readSetting(SettingKeys::autostartInitialized).toBool());
    const auto rows = inspectFile(databasePath, u"SELECT COUNT(*) AS n FROM xp_events"_s);
    EXPECT_EQ(rows.value(0).value(u"n"_s).toInt(), 0) << "a database with its tables";
}

}  // namespace
