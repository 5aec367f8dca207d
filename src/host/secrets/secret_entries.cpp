#include "secret_entries.h"

#include "credential_store.h"

#include <utility>

namespace {

// Overwrites a copy of a secret before its memory goes back to the allocator.
void wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

// The store tells a failure by its description, empty on success.
Result<Nothing> outcome(std::string failure) {
    const QString text = QString::fromStdString(failure);
    wipe(failure);
    return doneUnless(text);
}

}  // namespace

SecretEntries::SecretEntries(std::string service) : m_service(std::move(service)) {}

std::optional<QString> SecretEntries::read(const char* entry) const {
    std::optional<std::string> stored = platform::credentials::read(m_service, entry);
    if (!stored)
        return std::nullopt;
    QString value = QString::fromStdString(*stored);
    wipe(*stored);
    return value;
}

Result<Nothing> SecretEntries::write(const char* entry, const QString& value) const {
    std::string bytes = value.toStdString();
    std::string failure = platform::credentials::write(m_service, entry, bytes);
    wipe(bytes);
    return outcome(std::move(failure));
}

Result<Nothing> SecretEntries::remove(const char* entry) const {
    return outcome(platform::credentials::remove(m_service, entry));
}
