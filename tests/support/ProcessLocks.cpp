/*
 * Counts the POSIX locks a process holds on a file by matching lines of /proc/locks on the owner
 * pid and the file's inode.
 */
#include "ProcessLocks.h"

#include <QFile>
#include <QList>

#include <sys/stat.h>

namespace karven::test {

int locksHeld(qint64 pid, const QString& file)
{
    struct stat info;
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int held = 0;
    const QByteArray owner = QByteArray::number(pid);
    // Matching on ':' plus the inode keeps inode 5678 from matching 15678; the device part before
    // it is not compared.
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:02:5678 128 128"
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields.at(1) == "POSIX" && fields.at(4) == owner && fields.at(5).endsWith(inode))
            ++held;
    }
    return held;
}

} // namespace karven::test
