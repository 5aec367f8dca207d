#pragma once

#include "fake_http_server.h"

#include <optional>

inline FakeHttpServer::Response jsonAnswer(const QByteArray& body) {
    return {200, {{"Content-Type", "application/json"}}, body};
}

// Google's answers to the agenda's reads at `path`: one all-day event and one task due on `today`
// (an ISO date); nothing for the other addresses.
inline std::optional<FakeHttpServer::Response> agendaAnswer(const QByteArray& path,
                                                            const QByteArray& today) {
    if (path.startsWith("/calendar/v3/"))
        return jsonAnswer(R"({"items":[{"id":"e1","summary":"Cumpleaños de Ana","start":{"date":")" +
                          today + R"("}}]})");
    if (path.startsWith("/tasks/v1/lists/"))
        return jsonAnswer(R"({"items":[{"id":"t1","title":"Regar las plantas","due":")" + today +
                          R"(T00:00:00.000Z"}]})");
    if (path.startsWith("/tasks/v1/"))
        return jsonAnswer(R"({"items":[{"id":"l1"}]})");
    return std::nullopt;
}
