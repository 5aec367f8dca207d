#pragma once

#include <QFile>
#include <QList>

#include <malloc.h>

// Resident memory of this process in MiB once free heap pages went back to the system, so that
// only what is still held counts.
inline double residentMiB() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}
