/*
 * Defines logging categories for the bridge, the shell and single host modules; debug messages
 * stay off until a logging rule enables them.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcBridge, "chispin.bridge", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "chispin.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcInstance, "chispin.instance", QtInfoMsg)
Q_LOGGING_CATEGORY(lcClickThrough, "chispin.clickthrough", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAlarms, "chispin.alarms", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFullscreen, "chispin.fullscreen", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeepAwake, "chispin.keepawake", QtInfoMsg)
