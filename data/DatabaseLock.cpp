/*
 * Takes and drops the lock file beside a shop database, keyed by its canonical path.
 */
#include "data/DatabaseLock.h"

#include "data/DatabaseFiles.h"

#include <QFile>
#include <QFileInfo>

namespace karven {

std::unique_ptr<SingleInstance>& programLock()
{
    static std::unique_ptr<SingleInstance> lock;
    return lock;
}

QString lockPathOf(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString canonical = info.canonicalFilePath();
    // A file that does not exist yet has no canonical path, so its absolute path is used.
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

std::unique_ptr<SingleInstance> lockDatabase(const QString& path, QString* error, bool* inUse)
{
    auto lock = std::make_unique<SingleInstance>(lockPathOf(path));
    switch (lock->lock()) {
    case SingleInstance::Result::Locked:
        return lock;
    case SingleInstance::Result::Busy:
        *inUse = true;
        *error = QStringLiteral("Bu veritabanını başka bir KARVEN kullanıyor:\n%1").arg(shownPath(path));
        return nullptr;
    case SingleInstance::Result::Unavailable:
        // An unavailable lock is reported as the folder not being writable.
        break;
    }
    *error = folderNotWritableText(path);
    return nullptr;
}

void dropLock(std::unique_ptr<SingleInstance>& lock)
{
    // Only a lock file this lock created is removed; one that was already there stays.
    if (lock && lock->createdFile())
        QFile::remove(lock->lockFilePath());
    lock.reset();
}

} // namespace karven
