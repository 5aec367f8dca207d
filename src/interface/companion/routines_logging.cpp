/*
 * Defines the routines' logging category, with debug messages off by default.
 */
#include "routines_logging.h"

Q_LOGGING_CATEGORY(lcRoutines, "chispin.routines", QtInfoMsg)
