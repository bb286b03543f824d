#pragma once

#include <QByteArray>
#include <QFile>

namespace karven::bench {

// A figure of this process's /proc/self/status ("VmHWM:", "VmRSS:"), in MiB; -1 where it cannot be read.
inline double processStatusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The peak resident memory of this process so far, and what it holds now.
inline double peakMemoryMiB()
{
    return processStatusMiB("VmHWM:");
}

inline double residentMiB()
{
    return processStatusMiB("VmRSS:");
}

} // namespace karven::bench
