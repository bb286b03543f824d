#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace karven {

QString SingleInstance::defaultLockFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isWritable())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("karven.lock"));
}

SingleInstance::SingleInstance(const QString& lockFilePath) : m_path(lockFilePath), m_lock(new QLockFile(lockFilePath))
{
    // Only a lock whose process is gone is stale; a copy that has run for hours still holds it.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

void SingleInstance::unlock()
{
    m_lock->unlock();
}

bool SingleInstance::isLocked() const
{
    return m_lock->isLocked();
}

} // namespace karven
