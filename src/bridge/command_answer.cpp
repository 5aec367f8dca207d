/*
 * Converts to and from CommandResult the answers that need a form other than an argument's:
 * nothing, raw bytes and the Google status. Each answerIn reads back what the matching
 * answerResult wrote, so the two must change together.
 */
#include "command_answer.h"

#include <QJsonObject>

namespace {

const QString kHasClient = QStringLiteral("has_client");
const QString kConnected = QStringLiteral("connected");

}  // namespace

CommandResult answerResult(Nothing) {
    return CommandResult::value();
}

CommandResult answerResult(const QByteArray& answer) {
    return CommandResult::bytes(answer);
}

CommandResult answerResult(const GoogleStatus& answer) {
    return CommandResult::value(
        QJsonObject{{kHasClient, answer.hasClient}, {kConnected, answer.connected}});
}

template <>
std::optional<Nothing> answerIn<Nothing>(const CommandResult& result) {
    // Anything but an error counts as Nothing, whatever value it carries.
    if (result.isError())
        return std::nullopt;
    return Nothing{};
}

template <>
std::optional<QByteArray> answerIn<QByteArray>(const CommandResult& result) {
    if (!result.isBytes())
        return std::nullopt;
    return result.byteValue();
}

template <>
std::optional<GoogleStatus> answerIn<GoogleStatus>(const CommandResult& result) {
    // Errors and bytes have an undefined JSON value, which becomes an empty object and is refused
    // below.
    const QJsonObject status = result.jsonValue().toObject();
    if (status.isEmpty())
        return std::nullopt;
    return GoogleStatus{status.value(kHasClient).toBool(), status.value(kConnected).toBool()};
}
