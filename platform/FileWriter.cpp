#include "platform/FileWriter.h"

#include "platform/ShopDatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cerrno>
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

// A new file beside path that nothing else uses; its descriptor, or -1 with errno set.
int createTemporary(const QString& path, QString* temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            path + PreparedFile::temporaryMark() + QString::number(QRandomGenerator::global()->generate(), 36);
        // 0666 under the user's umask: the file gets the permissions a plain new file would.
        const int fd = ::open(encoded(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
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

// The target's name may be taken only by a regular file (or nothing).
bool checkTarget(const QString& path, QString* error)
{
    if (!refuseShopDatabaseFile(path, error))
        return false;
    struct stat info;
    if (::stat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return fail(error, failure(path, EISDIR));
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
}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_temporary(std::move(other.m_temporary))
{
    other.m_temporary.clear();
}

PreparedFile& PreparedFile::operator=(PreparedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        m_path = std::move(other.m_path);
        m_temporary = std::move(other.m_temporary);
        other.m_temporary.clear();
    }
    return *this;
}

bool PreparedFile::prepare(const QString& path, const QByteArray& content, QString* error)
{
    discard();
    m_path = QFileInfo(path).absoluteFilePath();
    if (!checkTarget(m_path, error))
        return false;

    QString temporary;
    const int fd = createTemporary(m_path, &temporary);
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
    if (::stat(encoded(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode))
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
        return fail(error, failure(m_path, cause));
    }
    m_temporary = temporary;
    return true;
}

bool PreparedFile::put(QString* error)
{
    if (m_temporary.isEmpty())
        return fail(error, failure(m_path, ENOENT));
    if (!checkTarget(m_path, error)) {
        discard();
        return false;
    }
    if (::rename(encoded(m_temporary).constData(), encoded(m_path).constData()) != 0) {
        const int cause = errno;
        discard();
        return fail(error, failure(m_path, cause));
    }
    m_temporary.clear();
    // The new name reaches the disk with the folder. The file is in place by now, so a failure here is not
    // reported as a failure to write it.
    const int folder =
        ::open(encoded(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void PreparedFile::discard()
{
    if (!m_temporary.isEmpty())
        ::unlink(encoded(m_temporary).constData());
    m_temporary.clear();
}

bool writeFileWhole(const QString& path, const QByteArray& content, QString* error)
{
    PreparedFile file;
    return file.prepare(path, content, error) && file.put(error);
}

} // namespace karven
