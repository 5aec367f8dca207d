#pragma once

#include "result.h"
#include "secret_entries.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Calls on the credential store made off the interface's thread: a store call can block for as
// long as a locked keyring waits to be unlocked. A call that has not answered within the
// time-out counts as failed for this attempt (a read as nothing stored), and its late answer is
// dropped. Answers arrive on the thread of the `context` given, never from inside the call, and
// not at all once `context` is gone.
class SecretCalls {
public:
    static constexpr int kTimeoutMs = 3000;

    explicit SecretCalls(const SecretEntries& entries, int timeoutMs = kTimeoutMs);

    void read(const char* entry, QObject* context,
              std::function<void(std::optional<QString>)> done) const;
    void write(const char* entry, const QString& value, QObject* context,
               std::function<void(const Result<Nothing>&)> done) const;
    void remove(const char* entry, QObject* context,
                std::function<void(const Result<Nothing>&)> done) const;

    const SecretEntries& entries() const { return m_entries; }

private:
    SecretEntries m_entries;
    int m_timeoutMs;
};
