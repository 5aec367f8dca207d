#pragma once

#include <QByteArray>

#include <optional>

// What a later start and the running copy say over the hand-over channel: one line each way.
namespace hand_over {

// A later start asks the running copy to show itself.
inline const QByteArray kShow = QByteArrayLiteral("show\n");
// Asks the running copy to end, as "Salir" does (the installer, before it replaces the files).
inline const QByteArray kQuit = QByteArrayLiteral("quit\n");
// No line of either side is longer.
constexpr qint64 kMaxLine = 64;

// The running copy's answer to a message it understood: its process id.
inline QByteArray answer(qint64 pid) {
    return QByteArrayLiteral("ok ") + QByteArray::number(pid) + '\n';
}

// The process id in an answer; nothing when the line is not one.
inline std::optional<qint64> answeredPid(const QByteArray& line) {
    if (!line.startsWith("ok ") || !line.endsWith('\n'))
        return std::nullopt;
    bool ok = false;
    const qint64 pid = line.sliced(3, line.size() - 4).toLongLong(&ok);
    return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

}  // namespace hand_over
