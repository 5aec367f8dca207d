#pragma once

#include <QLoggingCategory>

// One category per module; switch them with QT_LOGGING_RULES, e.g. "chispin.alarms.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
Q_DECLARE_LOGGING_CATEGORY(lcClickThrough)
Q_DECLARE_LOGGING_CATEGORY(lcAlarms)
Q_DECLARE_LOGGING_CATEGORY(lcFullscreen)
