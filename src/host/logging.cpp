#include "logging.h"

Q_LOGGING_CATEGORY(lcBridge, "chispin.bridge")
Q_LOGGING_CATEGORY(lcShell, "chispin.shell")
Q_LOGGING_CATEGORY(lcInstance, "chispin.instance")
Q_LOGGING_CATEGORY(lcClickThrough, "chispin.clickthrough")
Q_LOGGING_CATEGORY(lcAlarms, "chispin.alarms")
Q_LOGGING_CATEGORY(lcFullscreen, "chispin.fullscreen")
Q_LOGGING_CATEGORY(lcKeepAwake, "chispin.keepawake")
