#pragma once

#include <QString>

#include <optional>

// A note as the database hands it out.
struct NoteRecord {
    qint64 id = 0;
    QString day;
    QString text;
    QString tag;
    bool done = false;
    // Milliseconds since 1970-01-01 UTC; none when no reminder is set.
    std::optional<qint64> remindAt;

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};
