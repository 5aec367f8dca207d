#pragma once

#include <QLoggingCategory>

// The routines' diagnostics: failed XP writes and refused settings.
Q_DECLARE_LOGGING_CATEGORY(lcRoutines)
