#pragma once

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>

// The access token the host holds in memory, never on disk.
struct AccessToken {
    QString value;
    // Steady-clock milliseconds; the token is used while the clock is strictly before this.
    qint64 expiresAtMs = 0;
};

// The cached Google access token, shared by the sign-in, the API proxy and the disconnection.
// Its lock is held only for a copy or a replacement. Every `clear` starts a new epoch: a refresh
// that began in an earlier one cannot put its token back after the account was disconnected.
class GoogleSession {
public:
    // The cached token while it is still usable at `nowSteadyMs`.
    std::optional<QString> usableToken(qint64 nowSteadyMs) const {
        std::lock_guard lock(m_mutex);
        if (m_token && nowSteadyMs < m_token->expiresAtMs)
            return m_token->value;
        return std::nullopt;
    }

    quint64 epoch() const {
        std::lock_guard lock(m_mutex);
        return m_epoch;
    }

    // Replaces the cached token unless the session was cleared since `epoch`.
    void remember(AccessToken token, quint64 epoch) {
        std::lock_guard lock(m_mutex);
        if (epoch == m_epoch)
            m_token = std::move(token);
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_token.reset();
        ++m_epoch;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<AccessToken> m_token;
    quint64 m_epoch = 0;
};
