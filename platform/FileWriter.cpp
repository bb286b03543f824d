#include "platform/FileWriter.h"

#include "platform/ShopDatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karven {

namespace {

QMutex& deviceMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& testDevice()
{
    static QString device;
    return device;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString failure(const QString& path, int errorNumber)
{
    return QStringLiteral("\"%1\" dosyası kaydedilemedi: %2.")
        .arg(QDir::toNativeSeparators(path), fileErrorCause(errorNumber));
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The temporaries this process holds between prepare() and put(): the removal of leftovers passes them by
// (one target may have two, as a button picture kept aside while its replacement waits).
QMutex& heldMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<QString>& held()
{
    static QSet<QString> names;
    return names;
}

void release(const QString& temporary)
{
    const QMutexLocker lock(&heldMutex());
    held().remove(temporary);
}

// Whether suffix is one the writer gives a temporary: a 32-bit number in base 36, as QString::number writes it.
bool isTemporarySuffix(const QByteArray& suffix)
{
    bool ok = false;
    const qulonglong number = suffix.toULongLong(&ok, 36);
    return ok && number <= 0xffffffffu && QByteArray::number(number, 36) == suffix;
}

// Removes the temporaries of target that a killed write left: regular files named exactly as the writer names
// them, none that this process still holds. Called with heldMutex() locked.
void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray folder = encoded(info.absolutePath());
    const QByteArray prefix = encoded(info.fileName() + PreparedFile::temporaryMark());
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !isTemporarySuffix(name.mid(prefix.size())))
            continue;
        const QByteArray leftover = folder + '/' + name;
        struct stat kind;
        if (::lstat(leftover.constData(), &kind) != 0 || !S_ISREG(kind.st_mode) ||
            held().contains(QFile::decodeName(leftover)))
            continue;
        ::unlink(leftover.constData());
    }
    ::closedir(listing);
}

// A new file beside target that nothing else uses, held by this process; its descriptor, or -1 with errno set.
int createTemporary(const QString& target, QString* temporary)
{
    const QMutexLocker lock(&heldMutex());
    removeLeftovers(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            target + PreparedFile::temporaryMark() + QString::number(QRandomGenerator::global()->generate(), 36);
        // 0666 under the user's umask: the file gets the permissions a plain new file would.
        const int fd = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            held().insert(name);
            *temporary = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EINTR) {
            return false;
        } else if (n == 0) {
            errno = EIO;
            return false;
        }
    }
    return true;
}

// The file a write of path reaches: the end of its chain of symbolic links (each relative one read against its
// own folder), in its folder's real place, so that the temporary and the rename land beside the file itself.
// A path whose folder is missing comes back as it is, for the write to fail on it.
bool resolveTarget(const QString& path, QString* target, QString* error)
{
    // As many links as the system itself follows before it calls the chain a loop.
    constexpr int maximumLinks = 40;
    QString current = path;
    for (int hop = 0; hop <= maximumLinks; ++hop) {
        const qsizetype slash = current.lastIndexOf(u'/');
        const QString name = current.mid(slash + 1);
        if (name.isEmpty() || name == u"." || name == u"..") {
            // A folder's name: the write fails on it (a link that names a folder is refused here).
            if (hop > 0)
                return fail(error, failure(path, EISDIR));
            *target = current;
            return true;
        }
        char* real = ::realpath(encoded(slash <= 0 ? QStringLiteral("/") : current.left(slash)).constData(), nullptr);
        if (!real) {
            if (hop == 0) {
                *target = current;
                return true;
            }
            if (errno != ENOENT && errno != ENOTDIR)
                return fail(error, failure(path, errno));
            return fail(error,
                        QStringLiteral("\"%1\" dosyası kaydedilemedi: bağlantının gösterdiği \"%2\" "
                                       "dosyasının klasörü bulunamadı.")
                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QDir::cleanPath(current))));
        }
        const QString folder = QFile::decodeName(real);
        ::free(real);
        current = (folder == u"/" ? QString() : folder) + u'/' + name;

        const QByteArray link = encoded(current);
        struct stat info;
        if (::lstat(link.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = current;
            return true;
        }
        QByteArray pointed(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(link.constData(), pointed.data(), size_t(pointed.size()));
        if (length < 0)
            return fail(error, failure(path, errno));
        if (length >= pointed.size())
            return fail(error, failure(path, ENAMETOOLONG));
        pointed.truncate(length);
        const QString next = QFile::decodeName(pointed);
        current = next.startsWith(u'/') ? next : folder + u'/' + next;
    }
    return fail(error, failure(path, ELOOP));
}

// The target's name may be taken only by a regular file (or nothing) that is not the database's and that the
// program's user may write: a protected file stays as it is, although the folder would allow replacing it.
bool checkTarget(const QString& path, const QString& target, QString* error)
{
    if (!refuseShopDatabaseFile(path, error) || !refuseShopDatabaseFile(target, error))
        return false;
    const QByteArray name = encoded(target);
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return true;
    if (S_ISDIR(info.st_mode))
        return fail(error, failure(path, EISDIR));
    // The effective ids and capabilities decide, as they do for the write itself.
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        if (errno != EACCES && errno != EPERM)
            return fail(error, failure(path, errno));
        return fail(error, QStringLiteral("\"%1\" dosyası kaydedilemedi: dosyanın yazma izni yok.")
                               .arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

} // namespace

std::optional<QByteArray> readFileWhole(const QString& path)
{
    if (isShopDatabaseFile(path) || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString fileErrorCause(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("diskte yer kalmadı");
    case EACCES:
    case EPERM:
        return QStringLiteral("bu klasöre ya da dosyaya yazma izniniz yok");
    case EROFS:
        return QStringLiteral("disk yalnızca okunabilir");
    case EISDIR:
        return QStringLiteral("bu adda bir klasör var");
    case ENOENT:
        return QStringLiteral("klasör bulunamadı");
    case ENOTDIR:
        return QStringLiteral("yoldaki bir ad klasör değil, dosya");
    case ENAMETOOLONG:
        return QStringLiteral("dosya adı çok uzun");
    case EFBIG:
        return QStringLiteral("dosya bu disk için çok büyük");
    case EIO:
        return QStringLiteral("diske yazılırken donanım hatası oluştu");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("dosya kullanımda");
    case ELOOP:
        return QStringLiteral("dosya bağlantıları bir döngü oluşturuyor");
    default:
        return QStringLiteral("sistem hatası (kod %1)").arg(errorNumber);
    }
}

void setFileWriteDeviceForTests(const QString& device)
{
    const QMutexLocker lock(&deviceMutex());
    testDevice() = device;
}

PreparedFile::~PreparedFile()
{
    discard();
    forget();
}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_target(std::move(other.m_target)), m_temporary(std::move(other.m_temporary))
{
    other.m_temporary.clear();
}

PreparedFile& PreparedFile::operator=(PreparedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        forget();
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_temporary = std::move(other.m_temporary);
        other.m_temporary.clear();
    }
    return *this;
}

bool PreparedFile::prepare(const QString& path, const QByteArray& content, QString* error)
{
    discard();
    forget();
    m_path = QFileInfo(path).absoluteFilePath();
    m_target.clear();
    QString target;
    if (!resolveTarget(m_path, &target, error) || !checkTarget(m_path, target, error))
        return false;
    m_target = target;

    QString temporary;
    const int fd = createTemporary(m_target, &temporary);
    if (fd < 0)
        return fail(error, failure(m_path, errno));
    {
        const QMutexLocker lock(&deviceMutex());
        if (!testDevice().isEmpty()) {
            const int device = ::open(encoded(testDevice()).constData(), O_WRONLY | O_CLOEXEC);
            if (device >= 0) {
                ::dup2(device, fd);
                ::close(device);
            }
        }
    }
    // The old file's permissions carry over to its replacement.
    struct stat old;
    if (::stat(encoded(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    // Each write and the flush to disk are checked: a full disk may only show at the flush.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    int cause = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(encoded(temporary).constData());
        release(temporary);
        return fail(error, failure(m_path, cause));
    }
    m_temporary = temporary;
    return true;
}

bool PreparedFile::put(QString* error)
{
    if (m_temporary.isEmpty())
        return fail(error, failure(m_path, ENOENT));
    if (!checkTarget(m_path, m_target, error)) {
        discard();
        return false;
    }
    if (::rename(encoded(m_temporary).constData(), encoded(m_target).constData()) != 0) {
        const int cause = errno;
        discard();
        return fail(error, failure(m_path, cause));
    }
    release(m_temporary);
    m_temporary.clear();
    // The new name reaches the disk with the folder. The file is in place by now, so a failure here is not
    // reported as a failure to write it.
    const int folder =
        ::open(encoded(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void PreparedFile::discard()
{
    if (m_temporary.isEmpty())
        return;
    // A temporary the folder does not let go of (made read-only meanwhile) stays known, for a later discard().
    if (::unlink(encoded(m_temporary).constData()) != 0 && errno != ENOENT)
        return;
    release(m_temporary);
    m_temporary.clear();
}

// Lets go of a temporary that could not be removed; the next write of the same file removes it.
void PreparedFile::forget()
{
    if (m_temporary.isEmpty())
        return;
    release(m_temporary);
    m_temporary.clear();
}

bool writeFileWhole(const QString& path, const QByteArray& content, QString* error)
{
    PreparedFile file;
    return file.prepare(path, content, error) && file.put(error);
}

} // namespace karven
