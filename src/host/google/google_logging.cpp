/*
 * Defines the log category that the Google sources share, named chispin.google.
 */
#include "google_logging.h"

Q_LOGGING_CATEGORY(lcGoogle, "chispin.google")
