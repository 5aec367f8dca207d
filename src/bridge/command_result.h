/*
 * Holds a command's answer as exactly one of three alternatives in a variant. Results are built
 * through the named static functions, and the constructor is private. Reading an alternative that
 * is not held gives an undefined or empty value instead of throwing.
 */
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <variant>

// The one answer of a host command: a JSON value, raw bytes, or an error text.
class CommandResult {
public:
    // Without an argument the answer is JSON null, which still counts as a success.
    static CommandResult value(QJsonValue value = QJsonValue::Null) {
        return CommandResult(std::move(value));
    }
    static CommandResult bytes(QByteArray bytes) { return CommandResult(std::move(bytes)); }
    static CommandResult error(QString text) { return CommandResult(Error{std::move(text)}); }

    bool isError() const { return std::holds_alternative<Error>(m_answer); }
    bool isBytes() const { return std::holds_alternative<QByteArray>(m_answer); }
    // Undefined means there is no JSON value here, which keeps it distinct from an answer of null.
    QJsonValue jsonValue() const {
        const auto* v = std::get_if<QJsonValue>(&m_answer);
        return v ? *v : QJsonValue(QJsonValue::Undefined);
    }
    QByteArray byteValue() const {
        const auto* b = std::get_if<QByteArray>(&m_answer);
        return b ? *b : QByteArray();
    }
    QString errorText() const {
        const auto* e = std::get_if<Error>(&m_answer);
        return e ? e->text : QString();
    }

private:
    // A type of its own, so an error text cannot be mistaken for a JSON string.
    struct Error {
        QString text;
    };
    using Answer = std::variant<QJsonValue, QByteArray, Error>;
    explicit CommandResult(Answer answer) : m_answer(std::move(answer)) {}

    Answer m_answer;
};

using CommandReply = std::function<void(const CommandResult&)>;
