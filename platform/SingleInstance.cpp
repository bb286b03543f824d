#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace karven {

QString SingleInstance::defaultLockFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isWritable())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("karven.lock"));
}

SingleInstance::SingleInstance(const QString& lockFilePath) : m_path(lockFilePath) {}

SingleInstance::~SingleInstance()
{
    unlock();
}

SingleInstance::Result SingleInstance::lock()
{
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(m_path);
    // The lock is on the open file, not in its content: nothing is written, and another user may take it
    // through a file they can only read.
    bool created = false;
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Result::Unavailable;
    // flock conflicts between two open files even within one process, so a second object is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::Busy : Result::Unavailable;
    }
    m_fd = fd;
    m_created = created;
    return Result::Locked;
}

void SingleInstance::unlock()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a copy that opened it just before lock a file nobody else sees.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace karven
