#include "shell/logic/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace karven {

bool InstanceLock::tryLock()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("karven.lock")));
    lock->setStaleLockTime(0); // only a lock whose process is gone is stale
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

} // namespace karven
