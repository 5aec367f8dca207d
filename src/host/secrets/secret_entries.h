#pragma once

#include "result.h"

#include <QString>

#include <optional>
#include <string>

// The host's secrets, each an entry of the user's credential store under one service name.
class SecretEntries {
public:
    static constexpr const char* kService = "asistente-fantel";
    static constexpr const char* kGoogleClient = "google-oauth-client";
    static constexpr const char* kGoogleRefreshToken = "google-refresh-token";
    static constexpr const char* kFishAudioKey = "fish-audio-api-key";

    // Tests give a service of their own so that they never touch the user's entries.
    explicit SecretEntries(std::string service = kService);

    // The stored text; nothing for a missing or unreadable entry and for every failure.
    std::optional<QString> read(const char* entry) const;
    // Creates or replaces the entry whole; a failure carries the store's description.
    Result<Nothing> write(const char* entry, const QString& value) const;
    // A missing entry counts as success; a failure carries the store's description.
    Result<Nothing> remove(const char* entry) const;

private:
    std::string m_service;
};
