#pragma once

#include "rect.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

enum class ArgumentType { Text, Boolean, UnsignedInteger, Number, Rects };

struct ArgumentSpec {
    QString key;
    ArgumentType type;
};

using ArgumentValue = std::variant<QString, bool, quint64, double, RectList>;

// Converts one JSON argument to its declared type; nothing when the value is missing or of
// another type. Conversions are exact: a whole number is not a boolean, 1.5 is not unsigned.
std::optional<ArgumentValue> convertArgument(const QJsonValue& value, ArgumentType type);

// Name of a type as the dispatcher's refusal texts say it.
QString argumentTypeName(ArgumentType type);

// The converted arguments of one call, read by key.
class CommandArguments {
public:
    void add(QString key, ArgumentValue value) {
        m_values.append({std::move(key), std::move(value)});
    }

    QString text(const QString& key) const { return get<QString>(key); }
    bool boolean(const QString& key) const { return get<bool>(key); }
    quint64 unsignedInteger(const QString& key) const { return get<quint64>(key); }
    double number(const QString& key) const { return get<double>(key); }
    RectList rects(const QString& key) const { return get<RectList>(key); }

private:
    template <typename T>
    T get(const QString& key) const {
        for (const auto& [k, v] : m_values) {
            if (k == key) {
                if (const T* value = std::get_if<T>(&v))
                    return *value;
            }
        }
        return T{};
    }

    QList<std::pair<QString, ArgumentValue>> m_values;
};
