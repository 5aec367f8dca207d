#pragma once

#include "rect.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

enum class ArgumentType { Text, Boolean, UnsignedInteger, Number, Rects };

using ArgumentValue = std::variant<QString, bool, quint64, double, RectList>;

// One named argument of a command and the type its value converts to. A command declares each
// argument once and reads its value through the same declaration.
template <typename T>
struct Argument {
    QString key;
};

template <typename T>
constexpr ArgumentType argumentTypeOf() {
    if constexpr (std::is_same_v<T, QString>)
        return ArgumentType::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return ArgumentType::Boolean;
    else if constexpr (std::is_same_v<T, quint64>)
        return ArgumentType::UnsignedInteger;
    else if constexpr (std::is_same_v<T, double>)
        return ArgumentType::Number;
    else {
        static_assert(std::is_same_v<T, RectList>, "no argument type converts to this");
        return ArgumentType::Rects;
    }
}

struct ArgumentSpec {
    template <typename T>
    ArgumentSpec(const Argument<T>& argument)  // NOLINT(google-explicit-constructor)
        : key(argument.key), type(argumentTypeOf<T>()) {}

    QString key;
    ArgumentType type;
};

// Converts one JSON argument to its declared type; nothing when the value is missing or of
// another type. Conversions are exact: a whole number is not a boolean, 1.5 is not unsigned.
std::optional<ArgumentValue> convertArgument(const QJsonValue& value, ArgumentType type);

// The JSON form of an argument's value, as a caller sends it: what convertArgument takes back.
QJsonValue argumentJson(const QString& value);
QJsonValue argumentJson(bool value);
QJsonValue argumentJson(quint64 value);
QJsonValue argumentJson(double value);
QJsonValue argumentJson(const RectList& value);

// Name of a type as the dispatcher's refusal texts say it.
QString argumentTypeName(ArgumentType type);

// The converted arguments of one call, read by key.
class CommandArguments {
public:
    void add(QString key, ArgumentValue value) {
        m_values.append({std::move(key), std::move(value)});
    }

    template <typename T>
    T value(const Argument<T>& argument) const {
        for (const auto& [k, v] : m_values) {
            if (k == argument.key) {
                if (const T* value = std::get_if<T>(&v))
                    return *value;
            }
        }
        return T{};
    }

private:
    QList<std::pair<QString, ArgumentValue>> m_values;
};
