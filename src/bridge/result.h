#pragma once

#include <QString>

#include <utility>
#include <variant>

// The value of an operation that gives nothing back.
struct Nothing {
    friend bool operator==(Nothing, Nothing) = default;
};

// Why an operation failed, in words the caller may log or show.
struct Failure {
    QString reason;
};

// The outcome of an operation that can fail with a reason: its value, or the failure.
template <typename T>
class Result {
public:
    Result(T value = T())  // NOLINT(google-explicit-constructor)
        : m_outcome(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure)  // NOLINT(google-explicit-constructor)
        : m_outcome(std::in_place_index<1>, std::move(failure)) {}

    bool isError() const { return m_outcome.index() == 1; }
    // Only when the operation succeeded.
    const T& value() const { return std::get<0>(m_outcome); }
    T valueOr(T fallback) const { return isError() ? std::move(fallback) : value(); }
    // Empty when the operation succeeded.
    QString error() const {
        const Failure* f = std::get_if<1>(&m_outcome);
        return f ? f->reason : QString();
    }

private:
    std::variant<T, Failure> m_outcome;
};

// Nothing, or the failure `reason` names when it is not empty: where a failure is told by its
// text alone, as the platform's layer below this library tells it.
inline Result<Nothing> doneUnless(const QString& reason) {
    if (reason.isEmpty())
        return Nothing{};
    return Failure{reason};
}
