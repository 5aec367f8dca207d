#pragma once

#include "browser_opener.h"
#include "google_endpoints.h"
#include "redirect_receiver.h"

class Clock;
class GoogleSession;
class HostNetwork;
class SecretEntries;

// What the Google commands work with: the host's shared state and services, where Google is, how
// the browser is opened and how long a sign-in waits. Tests replace the last three.
struct GoogleServices {
    GoogleSession& session;
    const SecretEntries& secrets;
    HostNetwork& network;
    Clock& clock;
    GoogleEndpoints endpoints = GoogleEndpoints::fromEnvironment();
    BrowserOpener openBrowser = openInDefaultBrowser;
    RedirectReceiver::Timings signInTimings{};
};
