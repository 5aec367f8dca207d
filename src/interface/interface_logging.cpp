/*
 * Defines the interface's logging categories, each letting info messages and above through by
 * default while debug messages stay off until a logging rule enables them.
 */
#include "interface_logging.h"

Q_LOGGING_CATEGORY(lcSettings, "chispin.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSprites, "chispin.sprites", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMascot, "chispin.mascot", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlacement, "chispin.placement", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAvatar, "chispin.avatar", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDatabase, "chispin.database", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHost, "chispin.host", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVoice, "chispin.voice", QtInfoMsg)
