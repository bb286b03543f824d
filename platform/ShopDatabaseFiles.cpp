/*
 * Keeps the path of the database in use behind a mutex and tells, without opening anything,
 * whether a chosen file is that database or one of its -wal, -shm or -journal companions.
 * setShopDatabasePath stores an absolute path. isShopDatabaseFile compares the chosen file with
 * each companion of the stored path and of its canonical form, by canonical path and by device and
 * inode. refuseShopDatabaseFile turns that check into an error for callers.
 */
#include "platform/ShopDatabaseFiles.h"

#include "platform/QuotedText.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <optional>
#include <sys/stat.h>

namespace karven {

namespace {

// Function-local statics are built on first use, so the lock and path exist before any caller
// needs them.
QMutex& guardMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& databasePath()
{
    static QString path;
    return path;
}

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// stat() follows links and never opens the file.
std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// The canonical path, also of a file that does not exist (yet): its folder's canonical path and its name.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString whole = info.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // With the folder missing too, the cleaned absolute path still lets two spellings of one path
    // compare equal.
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + u'/' + info.fileName();
}

} // namespace

void setShopDatabasePath(const QString& path)
{
    const QMutexLocker lock(&guardMutex());
    // An empty path clears it; a relative one is resolved against the current folder at this call.
    databasePath() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString shopDatabasePath()
{
    const QMutexLocker lock(&guardMutex());
    return databasePath();
}

bool isShopDatabaseFile(const QString& path)
{
    const QString database = shopDatabasePath();
    if (database.isEmpty() || path.isEmpty())
        return false;
    const QString chosen = canonicalPath(path);
    // Empty when the chosen file does not exist, leaving only the path comparison.
    const std::optional<FileIdentity> chosenFile = identityOf(path);
    // SQLite keeps the companions of a database opened through a link beside the link's target.
    QStringList bases{database};
    const QString real = canonicalPath(database);
    // Equal when no link is involved, so the same names are not tried twice.
    if (real != database)
        bases.append(real);
    for (const QString& base : std::as_const(bases)) {
        for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
            const QString member = base + QLatin1String(companion);
            if (canonicalPath(member) == chosen)
                return true;
            // Catches hard links, which canonical paths do not join.
            if (chosenFile && identityOf(member) == chosenFile)
                return true;
        }
    }
    return false;
}

bool refuseShopDatabaseFile(const QString& path, QString* error)
{
    // True lets the caller go on.
    if (!isShopDatabaseFile(path))
        return true;
    if (error) {
        *error = QStringLiteral("\"%1\" programın kullandığı veritabanının dosyasıdır; bu dosya açılamaz ya da "
                                "üzerine yazılamaz. Lütfen başka bir dosya seçiniz.")
                     .arg(quotedPath(QDir::toNativeSeparators(path)));
    }
    return false;
}

} // namespace karven
