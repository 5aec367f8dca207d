/*
 * Defines the bridge's logging category, which shows info messages and above by default.
 */
#include "bridge_logging.h"

Q_LOGGING_CATEGORY(lcBridge, "chispin.bridge", QtInfoMsg)
