/*
 * Defines logging categories at Qt's default threshold, which lets debug messages through.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcSettings, "chispin.settings")
Q_LOGGING_CATEGORY(lcSprites, "chispin.sprites")
Q_LOGGING_CATEGORY(lcMascot, "chispin.mascot")
Q_LOGGING_CATEGORY(lcPlacement, "chispin.placement")
Q_LOGGING_CATEGORY(lcAvatar, "chispin.avatar")
