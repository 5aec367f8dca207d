#pragma once

#include "result.h"

#include <QString>

#include <functional>
#include <utility>

// Why a database operation failed.
enum class DbFailure {
    // The statement itself cannot run: a fault of the caller, the same on every try.
    Statement,
    // The file is held by another program, read-only or out of room just now: the connection is
    // sound and a later try may pass.
    Busy,
    // The file cannot be opened or read as a database (missing folder, no access, not a
    // database, a failing disk): it must be opened anew before a later try.
    Unusable,
    // The file is a database of another program: it is never written, and tried again only once
    // it has changed (moved away, say).
    NotOurs,
};

// The outcome of a database operation, which also says what kind of failure stopped it: the
// database thread reopens the file or holds work back by it.
template <typename T>
class DbResult : public Result<T> {
public:
    static DbResult success(T value) { return DbResult(std::move(value), DbFailure::Statement); }
    static DbResult failure(QString error, DbFailure kind = DbFailure::Statement) {
        return DbResult(Failure{std::move(error)}, kind);
    }
    // The same failure, for an operation of another type.
    template <typename U>
    static DbResult failureOf(const DbResult<U>& other) {
        return failure(other.error(), other.failureKind());
    }

    // Only when the operation failed.
    DbFailure failureKind() const { return m_kind; }
    // Failed because the database could not be used, which may pass.
    bool isTrouble() const { return this->isError() && m_kind != DbFailure::Statement; }

private:
    DbResult(Result<T> outcome, DbFailure kind) : Result<T>(std::move(outcome)), m_kind(kind) {}

    DbFailure m_kind;
};

template <typename T>
using DbCallback = std::function<void(const DbResult<T>&)>;
