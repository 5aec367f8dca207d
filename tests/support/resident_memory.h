#pragma once

#include <QFile>
#include <QtGlobal>

// The kernel's high-water mark of this process's resident memory, in bytes; 0 where it does not
// say (not Linux).
inline qint64 peakResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Lowers the high-water mark to what is resident now, so that a peak read later is the peak
// since this call; false where the kernel does not offer it.
inline bool restartResidentPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
