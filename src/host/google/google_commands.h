#pragma once

#include "google_services.h"

class CommandBridge;

// google_status, google_set_client, google_connect, google_get and google_disconnect.
void registerGoogleCommands(CommandBridge& bridge, GoogleServices services);
