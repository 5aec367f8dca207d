/*
 * Converts focus blocks to and from JSON and works out the time they have left. Reading accepts
 * just whole numbers and known lengths, then caps the end; the countdown is built on the clamped
 * time left.
 */
#include "focus_block.h"

#include "routine_timings.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A JSON number holding a whole value that fits in 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^53: beyond it doubles no longer hold every whole number.
    constexpr double kExactLimit = 9007199254740992.0;
    // These checks must come before the cast below, since casting a double outside the range of
    // qint64 is undefined.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > kExactLimit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

}  // namespace

qint64 FocusBlock::lengthMs() const {
    return minutes * kMinuteMs;
}

bool isFocusLength(qint64 minutes) {
    return std::find(std::begin(kFocusMinutes), std::end(kFocusMinutes), minutes) !=
           std::end(kFocusMinutes);
}

QJsonValue focusBlockJson(const std::optional<FocusBlock>& block) {
    if (!block)
        return QJsonValue::Null;
    return QJsonObject{{u"minutes"_s, block->minutes}, {u"endsAt"_s, block->endsAt}};
}

std::optional<FocusBlock> focusBlockFromJson(const QJsonValue& stored, qint64 nowMs) {
    // Anything but an object becomes an empty one here, whose missing fields then fail
    // wholeNumber.
    const QJsonObject record = stored.toObject();
    const auto minutes = wholeNumber(record.value(u"minutes"_s));
    const auto endsAt = wholeNumber(record.value(u"endsAt"_s));
    if (!minutes || !endsAt || !isFocusLength(*minutes))
        return std::nullopt;
    FocusBlock block{*minutes, *endsAt};
    // A 5-minute block ending 20 minutes ahead is cut to `nowMs` + 300000; an end already past is
    // kept as it is.
    block.endsAt = std::min(block.endsAt, nowMs + block.lengthMs());
    return block;
}

qint64 focusMsLeft(const FocusBlock& block, qint64 nowMs) {
    return std::clamp(block.endsAt - nowMs, qint64{0}, block.lengthMs());
}

QString focusCountdown(const FocusBlock& block, qint64 nowMs) {
    // With 61500 ms left, 62499 / 1000 gives 62 seconds, shown as "1:02"; 1 ms left still shows
    // "0:01".
    const qint64 seconds = (focusMsLeft(block, nowMs) + 999) / 1000;
    return u"%1:%2"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
}
