#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// Whether the test command promised a complete desktop (CHISPIN_REQUIRE_DESKTOP set, as in CI):
// there a missing bus, keyring or X server is a broken machine, not a reason to skip.
inline bool desktopRequired() {
    const char* value = std::getenv("CHISPIN_REQUIRE_DESKTOP");
    return value && *value && std::string_view(value) != "0";
}

// Leaves the current test because a part of the desktop is missing: skipped, or failed where a
// complete desktop is required.
#define SKIP_WITHOUT_DESKTOP(reason)                                                             \
    do {                                                                                         \
        if (desktopRequired())                                                                   \
            GTEST_FAIL() << (reason) << " (CHISPIN_REQUIRE_DESKTOP: the desktop must be whole)"; \
        GTEST_SKIP() << (reason);                                                                \
    } while (false)
