#pragma once

#include <QString>

#include <optional>

// The XP events of one kind on one day, added up.
struct XpKindTotals {
    QString kind;
    // Number of events.
    qint64 n = 0;
    // Sum of their XP.
    qint64 xp = 0;
    // Sum of their details (focus minutes); none when no event of the kind carries one.
    std::optional<qint64> minutes;

    friend bool operator==(const XpKindTotals&, const XpKindTotals&) = default;
};
