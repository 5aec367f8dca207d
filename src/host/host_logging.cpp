/*
 * Defines the host's logging categories; info and above show by default, debug only when switched
 * on.
 */
#include "host_logging.h"

Q_LOGGING_CATEGORY(lcWindow, "chispin.window", QtInfoMsg)
Q_LOGGING_CATEGORY(lcInstance, "chispin.instance", QtInfoMsg)
Q_LOGGING_CATEGORY(lcClickThrough, "chispin.clickthrough", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAlarms, "chispin.alarms", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFullscreen, "chispin.fullscreen", QtInfoMsg)
