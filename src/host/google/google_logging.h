#pragma once

#include <QLoggingCategory>

// The Google connection's log: outcomes and error codes only, never a token, code, verifier,
// secret or answer body.
Q_DECLARE_LOGGING_CATEGORY(lcGoogle)
