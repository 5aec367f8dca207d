#pragma once

#include <QString>

#include <functional>
#include <variant>

// The value of a database operation that gives nothing back.
using DbNothing = std::monostate;

// Why an operation failed.
enum class DbFailure {
    // The statement itself cannot run: a fault of the caller, the same on every try.
    Statement,
    // The file is held by another program, read-only or out of room just now: the connection is
    // sound and a later try may pass.
    Busy,
    // The file cannot be opened or read as a database (missing folder, no access, not a
    // database, a failing disk): it must be opened anew before a later try.
    Unusable,
};

// The answer of a database operation: its value, or the error that stopped it.
template <typename T>
class DbResult {
public:
    static DbResult success(T value) {
        return DbResult(Answer(std::in_place_index<0>, std::move(value)));
    }
    static DbResult failure(QString error, DbFailure kind = DbFailure::Statement) {
        return DbResult(Answer(std::in_place_index<1>, Error{std::move(error), kind}));
    }
    // The same failure, for an operation of another type.
    template <typename U>
    static DbResult failureOf(const DbResult<U>& other) {
        return failure(other.error(), other.failureKind());
    }

    bool isError() const { return m_answer.index() == 1; }
    // Only when the operation failed.
    DbFailure failureKind() const {
        const auto* e = std::get_if<1>(&m_answer);
        return e ? e->kind : DbFailure::Statement;
    }
    // Failed because the database could not be used, which may pass.
    bool isTrouble() const { return isError() && failureKind() != DbFailure::Statement; }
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
        DbFailure kind;
    };
    using Answer = std::variant<T, Error>;
    explicit DbResult(Answer answer) : m_answer(std::move(answer)) {}

    Answer m_answer;
};

template <typename T>
using DbCallback = std::function<void(const DbResult<T>&)>;
