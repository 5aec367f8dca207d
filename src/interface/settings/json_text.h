#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Any JSON value, scalars included, as compact JSON text and back.
QString toJsonText(const QJsonValue& value);
// The value of `text`, or none when it is not exactly one JSON value.
std::optional<QJsonValue> parseJsonText(const QString& text);
