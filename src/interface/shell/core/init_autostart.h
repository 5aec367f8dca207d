#pragma once

class HostClient;
class QObject;
class SettingsStore;

// Start-up handling of the start-at-log-on registration. The first start registers the program
// and remembers that it did (`autostartInitialized`); a failed registration is tried again on the
// next start. Later starts renew a registration that exists and leave a missing one missing, so
// a user who switched it off stays unregistered. Answers are dropped once `context` is gone.
void initAutostart(HostClient& host, SettingsStore& settings, QObject* context);
