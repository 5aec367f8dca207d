#pragma once

#include <QtGlobal>

// A running focus block: its length and when it ends, in milliseconds since 1970-01-01 UTC.
struct FocusBlock {
    qint64 minutes = 0;
    qint64 endsAtMs = 0;
    friend bool operator==(const FocusBlock&, const FocusBlock&) = default;
};
