/*
 * Converts the arguments of a command between JSON and C++ values, and names their types for
 * refusal texts. Converting from JSON is strict: a value of another type gives nothing instead of
 * being coerced. The argumentJson overloads write the forms that convertArgument reads.
 */
#include "command_arguments.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

std::optional<quint64> toUnsigned(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // Integral JSON texts keep their full 64-bit value; others are doubles.
    const qint64 asInteger = value.toInteger(-1);
    // A value that is no whole qint64 comes back as -1 and falls through to the checks on the
    // double.
    if (asInteger >= 0 && static_cast<double>(asInteger) == value.toDouble())
        return static_cast<quint64>(asInteger);
    const double d = value.toDouble();
    // Whole numbers from 2^63 up to below 2^64 are accepted here: 1e19 passes, while 1.5 fails
    // because its floor is 1. The upper bound comes before the cast because converting a double of
    // 2^64 or more to quint64 is undefined.
    if (!std::isfinite(d) || d < 0 || std::floor(d) != d || d >= 18446744073709551616.0)
        return std::nullopt;
    return static_cast<quint64>(d);
}

// One item that is not an object, or lacks a numeric x, y, w or h, refuses the whole list. An
// empty array gives an empty list, other keys are ignored, and negative sizes pass unchanged.
std::optional<RectList> toRects(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    RectList rects;
    const QJsonArray array = value.toArray();
    rects.reserve(array.size());
    for (const QJsonValue& item : array) {
        if (!item.isObject())
            return std::nullopt;
        const QJsonObject o = item.toObject();
        const QJsonValue x = o.value(u"x"), y = o.value(u"y"), w = o.value(u"w"), h = o.value(u"h");
        if (!x.isDouble() || !y.isDouble() || !w.isDouble() || !h.isDouble())
            return std::nullopt;
        rects.append(Rect{x.toDouble(), y.toDouble(), w.toDouble(), h.toDouble()});
    }
    return rects;
}

}  // namespace

// JSON null and undefined match no type, so both give nothing.
std::optional<ArgumentValue> convertArgument(const QJsonValue& value, ArgumentType type) {
    switch (type) {
        case ArgumentType::Text:
            if (value.isString())
                return ArgumentValue(value.toString());
            return std::nullopt;
        case ArgumentType::Boolean:
            if (value.isBool())
                return ArgumentValue(value.toBool());
            return std::nullopt;
        case ArgumentType::UnsignedInteger:
            if (auto u = toUnsigned(value))
                return ArgumentValue(*u);
            return std::nullopt;
        case ArgumentType::Number:
            if (value.isDouble())
                return ArgumentValue(value.toDouble());
            return std::nullopt;
        case ArgumentType::Rects:
            if (auto rects = toRects(value))
                return ArgumentValue(std::move(*rects));
            return std::nullopt;
    }
    // Reached only with a value outside the enum, as each case above returns.
    return std::nullopt;
}

QJsonValue argumentJson(const QString& value) {
    return value;
}

QJsonValue argumentJson(bool value) {
    return value;
}

QJsonValue argumentJson(quint64 value) {
    // Whole numbers within qint64 stay exact; a JSON number holds any larger one only roughly.
    if (value <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return static_cast<qint64>(value);
    return static_cast<double>(value);
}

QJsonValue argumentJson(double value) {
    return value;
}

// The keys must stay the ones toRects reads, or a list sent by a caller would be refused.
QJsonValue argumentJson(const RectList& value) {
    QJsonArray rects;
    for (const Rect& rect : value) {
        rects.append(QJsonObject{{QStringLiteral("x"), rect.x},
                                 {QStringLiteral("y"), rect.y},
                                 {QStringLiteral("w"), rect.w},
                                 {QStringLiteral("h"), rect.h}});
    }
    return rects;
}

// Each name carries its own article because it ends the sentence "debe ser %3" in
// CommandBridge::invoke.
QString argumentTypeName(ArgumentType type) {
    switch (type) {
        case ArgumentType::Text:
            return QStringLiteral("un texto");
        case ArgumentType::Boolean:
            return QStringLiteral("true o false");
        case ArgumentType::UnsignedInteger:
            return QStringLiteral("un número entero desde 0");
        case ArgumentType::Number:
            return QStringLiteral("un número");
        case ArgumentType::Rects:
            return QStringLiteral("una lista de rectángulos con x, y, w, h numéricos");
    }
    return {};
}
