#pragma once

#include <QString>

#include <functional>
#include <variant>

// The value of a database operation that gives nothing back.
using DbNothing = std::monostate;

// The answer of a database operation: its value, or the error that stopped it.
template <typename T>
class DbResult {
public:
    static DbResult success(T value) {
        return DbResult(Answer(std::in_place_index<0>, std::move(value)));
    }
    static DbResult failure(QString error) {
        return DbResult(Answer(std::in_place_index<1>, Error{std::move(error)}));
    }

    bool isError() const { return m_answer.index() == 1; }
    // Only when the operation succeeded.
    const T& value() const { return std::get<0>(m_answer); }
    // Empty when the operation succeeded.
    QString error() const {
        const auto* e = std::get_if<1>(&m_answer);
        return e ? e->text : QString();
    }

private:
    struct Error {
        QString text;
    };
    using Answer = std::variant<T, Error>;
    explicit DbResult(Answer answer) : m_answer(std::move(answer)) {}

    Answer m_answer;
};

template <typename T>
using DbCallback = std::function<void(const DbResult<T>&)>;
