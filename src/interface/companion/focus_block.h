#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

// A running focus block: how long it lasts and when it ends.
struct FocusBlock {
    // One of kFocusMinutes.
    qint64 minutes = 0;
    // Milliseconds since 1970-01-01 UTC.
    qint64 endsAt = 0;

    qint64 lengthMs() const;
    friend bool operator==(const FocusBlock&, const FocusBlock&) = default;
};

// The lengths a block can have, in minutes.
inline constexpr qint64 kFocusMinutes[] = {5, 10, 20, 30};
bool isFocusLength(qint64 minutes);

// The block as kept in the settings store, {minutes, endsAt}; null for none.
QJsonValue focusBlockJson(const std::optional<FocusBlock>& block);
// The block kept in the settings store as seen at `nowMs`: none unless it is a record of a
// known length and a whole end time. An end further ahead than the block's length (a clock set
// back, a damaged file) is brought back to `nowMs` plus the length.
std::optional<FocusBlock> focusBlockFromJson(const QJsonValue& stored, qint64 nowMs);

// Milliseconds left of `block` at `nowMs`, between 0 and its length.
qint64 focusMsLeft(const FocusBlock& block, qint64 nowMs);
// The time left as minutes, a colon and two-digit seconds ("5:00", "1:02", "0:00"), with the
// seconds rounded up, so a block shows its full length when it starts and 0:00 only at its end.
QString focusCountdown(const FocusBlock& block, qint64 nowMs);
