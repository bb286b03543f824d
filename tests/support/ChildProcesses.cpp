#include "ChildProcesses.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace karven::test {

QList<int> childProcesses()
{
    return childProcesses(qint64(getpid()));
}

QList<int> childProcesses(qint64 parent)
{
    QList<int> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended while the folder was read
        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read from its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children << pid;
    }
    return children;
}

} // namespace karven::test
