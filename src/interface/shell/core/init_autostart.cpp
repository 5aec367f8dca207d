/*
 * A stored flag picks one of two paths. While it is unset, the host is asked to register the
 * program, and the flag is written only after a success; once it is set, only a registration the
 * host reports as present is renewed.
 */
#include "init_autostart.h"

#include "host_client.h"
#include "interface_logging.h"
#include "settings/settings_store.h"

void initAutostart(HostClient& host, SettingsStore& settings, QObject* context) {
    if (settings.readSetting(SettingKeys::autostartInitialized).toBool(false)) {
        // Enabling again brings the registration up to date with where the program now lives.
        host.autostartIsEnabled(context, [&host, context](bool enabled) {
            if (enabled)
                host.autostartEnable(context, [](const Result<Nothing>&) {});
        });
        return;
    }
    // The answer uses `settings` by reference when it arrives, so the store has to outlive
    // `context`.
    host.autostartEnable(context, [&settings](const Result<Nothing>& enabled) {
        if (!enabled.isError() && !settings.writeSetting(SettingKeys::autostartInitialized, true))
            qCWarning(lcSettings) << "the first start-up registration could not be remembered";
    });
}
