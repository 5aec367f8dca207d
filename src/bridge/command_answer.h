#pragma once

#include "command_arguments.h"
#include "command_result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

// The answer of a command that gives nothing back: null on the wire.
struct NoAnswer {};

// The answer of google_status: which of the client and the account the host has stored.
struct GoogleStatus {
    bool hasClient = false;
    bool connected = false;
    friend bool operator==(const GoogleStatus&, const GoogleStatus&) = default;
};

// A command's refusal: the text its caller gets instead of the answer.
struct CommandError {
    QString text;
};

// The form an answer takes on the bridge: one of an argument's types goes as that argument does.
template <typename Answer>
CommandResult answerResult(const Answer& answer) {
    return CommandResult::value(argumentJson(answer));
}
CommandResult answerResult(NoAnswer);
CommandResult answerResult(const QByteArray& answer);
CommandResult answerResult(const GoogleStatus& answer);

// The answer `result` holds; none when it is an error or of another type. One of an argument's
// types converts as that argument does.
template <typename Answer>
std::optional<Answer> answerIn(const CommandResult& result) {
    std::optional<ArgumentValue> converted =
        convertArgument(result.jsonValue(), argumentTypeOf<Answer>());
    if (!converted)
        return std::nullopt;
    return std::get<Answer>(std::move(*converted));
}
template <>
std::optional<NoAnswer> answerIn<NoAnswer>(const CommandResult& result);
template <>
std::optional<QByteArray> answerIn<QByteArray>(const CommandResult& result);
template <>
std::optional<GoogleStatus> answerIn<GoogleStatus>(const CommandResult& result);

// One outcome of a command: its declared answer, or an error text.
template <typename Answer>
class CommandAnswer {
public:
    CommandAnswer(Answer answer = Answer())  // NOLINT(google-explicit-constructor)
        : m_outcome(std::move(answer)) {}
    CommandAnswer(CommandError error)  // NOLINT(google-explicit-constructor)
        : m_outcome(std::move(error)) {}

    // What came back over the bridge; an answer of another type counts as an error.
    static CommandAnswer received(const CommandResult& result) {
        if (result.isError())
            return CommandError{result.errorText()};
        if (std::optional<Answer> answer = answerIn<Answer>(result))
            return std::move(*answer);
        return CommandError{QStringLiteral("unexpected answer")};
    }

    bool isError() const { return std::holds_alternative<CommandError>(m_outcome); }
    const Answer* answer() const { return std::get_if<Answer>(&m_outcome); }
    Answer answerOr(Answer fallback) const {
        const Answer* a = answer();
        return a ? *a : std::move(fallback);
    }
    QString errorText() const {
        const auto* e = std::get_if<CommandError>(&m_outcome);
        return e ? e->text : QString();
    }

    CommandResult result() const {
        if (const auto* e = std::get_if<CommandError>(&m_outcome))
            return CommandResult::error(e->text);
        return answerResult(std::get<Answer>(m_outcome));
    }

private:
    std::variant<Answer, CommandError> m_outcome;
};

// Done, or the failure's text when there is one.
inline CommandAnswer<NoAnswer> doneUnless(const QString& failure) {
    if (failure.isEmpty())
        return NoAnswer{};
    return CommandError{failure};
}

// Where an asynchronous command's handler sends its one outcome.
template <typename Answer>
using AnswerReply = std::function<void(const CommandAnswer<Answer>&)>;
