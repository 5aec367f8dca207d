#pragma once

#include "command_arguments.h"
#include "command_result.h"
#include "result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

// The answer of google_status: which of the client and the account the host has stored.
struct GoogleStatus {
    bool hasClient = false;
    bool connected = false;
    friend bool operator==(const GoogleStatus&, const GoogleStatus&) = default;
};

// The form an answer takes on the bridge: one of an argument's types goes as that argument does.
template <typename Answer>
CommandResult answerResult(const Answer& answer) {
    return CommandResult::value(argumentJson(answer));
}
CommandResult answerResult(Nothing);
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
std::optional<Nothing> answerIn<Nothing>(const CommandResult& result);
template <>
std::optional<QByteArray> answerIn<QByteArray>(const CommandResult& result);
template <>
std::optional<GoogleStatus> answerIn<GoogleStatus>(const CommandResult& result);

// What came back over the bridge as the outcome of a command answering `Answer`; an answer of
// another type counts as a failure.
template <typename Answer>
Result<Answer> receivedAnswer(const CommandResult& result) {
    if (result.isError())
        return Failure{result.errorText()};
    if (std::optional<Answer> answer = answerIn<Answer>(result))
        return std::move(*answer);
    return Failure{QStringLiteral("unexpected answer")};
}

// The form a command's outcome takes on the bridge.
template <typename Answer>
CommandResult commandResult(const Result<Answer>& outcome) {
    if (outcome.isError())
        return CommandResult::error(outcome.error());
    return answerResult(outcome.value());
}

// Where an asynchronous command's handler sends its one outcome.
template <typename Answer>
using AnswerReply = std::function<void(const Result<Answer>&)>;
