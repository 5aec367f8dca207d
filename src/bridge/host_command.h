#pragma once

#include "command_answer.h"
#include "command_arguments.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <tuple>
#include <utility>

// One call of a host command, its arguments in their JSON form; `Answer` is what it answers.
template <typename Answer>
struct CommandCall {
    QString name;
    QJsonObject arguments;
};

// A host command as both halves know it: its name, its typed arguments in the order the
// dispatcher reads them, and the type of its answer. The host registers its handler through it
// and the interface calls it through it, so neither side spells a name or a key of its own.
template <typename AnswerType, typename... Args>
class HostCommand {
public:
    using Answer = AnswerType;

    explicit HostCommand(QString name, Argument<Args>... arguments)
        : m_name(std::move(name)), m_arguments(std::move(arguments)...) {}

    const QString& name() const { return m_name; }

    QList<ArgumentSpec> arguments() const {
        return std::apply([](const auto&... a) { return QList<ArgumentSpec>{a...}; }, m_arguments);
    }

    // The call with these argument values.
    CommandCall<Answer> call(const Args&... values) const {
        QJsonObject json;
        std::apply([&](const auto&... a) { (json.insert(a.key, argumentJson(values)), ...); },
                   m_arguments);
        return {m_name, std::move(json)};
    }

    // Runs `handler` with the values of the declared arguments, in order, and returns what it
    // returns.
    template <typename Handler>
    decltype(auto) dispatch(const CommandArguments& converted, Handler&& handler) const {
        return std::apply(
            [&](const auto&... a) -> decltype(auto) { return handler(converted.value(a)...); },
            m_arguments);
    }

private:
    QString m_name;
    std::tuple<Argument<Args>...> m_arguments;
};
