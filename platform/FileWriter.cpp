#include "platform/FileWriter.h"

#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace karven {

namespace {

// How often a write asks its caller while the file goes to the disk.
constexpr std::chrono::milliseconds AnswerWait{10};

// Runs a flush to the disk (what the kernel still holds of a long file takes a while to get there) beside the caller,
// asking answer every AnswerWait meanwhile and once after it; without answer, or when no thread can be started, in
// the caller. Its errno (0 when it went well); *stopped tells whether an answer said to stop.
int flushBeside(const std::function<int()>& flush, const std::function<bool()>& answer, bool* stopped)
{
    if (!answer)
        return flush();
    std::future<int> flushing;
    try {
        flushing = std::async(std::launch::async, flush);
    } catch (const std::system_error&) {
        flushing = std::async(std::launch::deferred, flush);
    }
    while (flushing.wait_for(AnswerWait) == std::future_status::timeout)
        *stopped = !answer() || *stopped;
    const int cause = flushing.get();
    *stopped = !answer() || *stopped;
    return cause;
}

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

FileLockForTests& testLock()
{
    static FileLockForTests lock;
    return lock;
}

int lockFile(int fd, int operation)
{
    FileLockForTests lock;
    {
        const QMutexLocker locker(&deviceMutex());
        lock = testLock();
    }
    return lock ? lock(fd, operation) : ::flock(fd, operation);
}

// Whether a failed lock means that another holds it, not that the file system has no locks (ENOLCK where a
// share's lock service does not run, EOPNOTSUPP, EINVAL, ...).
bool heldByAnother(int errorNumber)
{
    return errorNumber == EWOULDBLOCK || errorNumber == EAGAIN;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString refusal(const QString& path, const QString& cause)
{
    return QStringLiteral("\"%1\" dosyası kaydedilemedi: %2.").arg(quotedPath(QDir::toNativeSeparators(path)), cause);
}

QString failure(const QString& path, int errorNumber)
{
    return refusal(path, fileErrorCause(errorNumber));
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A temporary's name is the target's name, the mark and this many lower-case hex digits: a form nobody types,
// so that the removal of leftovers never takes a file of the user's.
constexpr int temporaryDigits = 16;

bool isTemporarySuffix(const QByteArray& suffix)
{
    return suffix.size() == temporaryDigits && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes one leftover: a regular file that no live writer holds. A writer holds its temporary's lock from its
// creation to its rename or removal, and the kernel drops the lock of a killed one; the lock is per open file,
// so a temporary this process holds is passed by as well. The probe is a shared lock, which a read-only
// descriptor may take also where locks are byte ranges (NFS) and which the writer's exclusive lock refuses.
// Where the file system has no locks at all nothing tells a live temporary from a leftover: it stays.
bool removeIfLeftover(const QByteArray& name, UnheldFile which = UnheldFile::AnySize)
{
    struct stat seen;
    if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat opened;
    struct stat now;
    // The name must still be the file locked when it goes, not one that took its place meanwhile.
    const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sameFile(opened, seen) &&
                         lockFile(fd, LOCK_SH | LOCK_NB) == 0 && ::lstat(name.constData(), &now) == 0 &&
                         sameFile(now, opened) && (which == UnheldFile::AnySize || now.st_size == 0) &&
                         ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

// Removes the temporaries of target that a killed write left; leftovers of the old name form stay.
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
        if (name.startsWith(prefix) && isTemporarySuffix(name.mid(prefix.size())))
            removeIfLeftover(folder + '/' + name);
    }
    ::closedir(listing);
}

// A new file beside target that nothing else uses, locked for the life of its descriptor where the file system
// has locks; the descriptor, or -1 with errno set. Without locks the write goes on unlocked, as writes did before
// the lock: the cleaner then leaves the folder's temporaries alone.
int createTemporary(const QString& target, QString* temporary)
{
    removeLeftovers(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            target + PreparedFile::temporaryMark() +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), temporaryDigits, 16, QLatin1Char('0'));
        const QByteArray encodedName = encoded(name);
        // 0666 under the user's umask: the file gets the permissions a plain new file would.
        const int fd =
            ::open(encodedName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        const bool locked = lockFile(fd, LOCK_EX | LOCK_NB) == 0;
        const int lockError = errno;
        // Another writer's cleaner may have taken the new file for a leftover before it was locked: then the
        // lock is refused, or the name is gone by the time it is held, and another name is tried.
        struct stat opened;
        struct stat named;
        const bool stillNamed =
            ::fstat(fd, &opened) == 0 && ::lstat(encodedName.constData(), &named) == 0 && sameFile(opened, named);
        if (stillNamed && (locked || !heldByAnother(lockError))) {
            *temporary = name;
            return fd;
        }
        // Only a temporary whose lock another holds is given up; it goes at once, not left for a cleaner.
        if (stillNamed)
            ::unlink(encodedName.constData());
        ::close(fd);
    }
    // Every name tried was taken or held by another writer: the file is in use.
    errno = EBUSY;
    return -1;
}

bool writeAll(int fd, QByteArrayView content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, size_t(content.size() - done));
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

// The temporary's bytes as a writer makes them, gathered into large writes; the first failed write's errno stays.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // Writes what is gathered; false with errno set when a write failed, now or before.
    bool flushGathered()
    {
        if (m_failure == 0 && !m_gathered.isEmpty() && !writeAll(m_fd, m_gathered))
            m_failure = errno;
        m_gathered.clear();
        errno = m_failure;
        return m_failure == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        constexpr qsizetype chunk = 1 << 16;
        if (size >= chunk) {
            // Already large: written as it is, not copied (a whole file's bytes would be held twice).
            if (flushGathered() && !writeAll(m_fd, QByteArrayView(data, size)))
                m_failure = errno;
        } else {
            m_gathered.append(data, size);
            if (m_gathered.size() >= chunk)
                flushGathered();
        }
        return m_failure == 0 ? size : -1;
    }

private:
    int m_fd;
    int m_failure = 0;
    QByteArray m_gathered;
};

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
            // A folder's name: the write fails on it (a link that names a folder is refused here, saying
            // whether the folder is there at all).
            if (hop == 0) {
                *target = current;
                return true;
            }
            struct stat named;
            if (::stat(encoded(current).constData(), &named) == 0)
                return fail(error, failure(path, EISDIR));
            if (errno != ENOENT)
                return fail(error, failure(path, errno));
            return fail(error, refusal(path, QStringLiteral("bağlantının gösterdiği \"%1\" klasörü bulunamadı")
                                                 .arg(QDir::toNativeSeparators(QDir::cleanPath(current)))));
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
                        refusal(path, QStringLiteral("bağlantının gösterdiği \"%1\" dosyasının klasörü bulunamadı")
                                          .arg(QDir::toNativeSeparators(QDir::cleanPath(current)))));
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

// What a name that is not a regular file's is the name of, as the refusal says it.
QString kindOfNode(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("bu ad bir dosyanın değil, bir aygıtın adı");
    if (S_ISFIFO(mode))
        return QStringLiteral("bu ad bir dosyanın değil, bir adlandırılmış borunun (FIFO) adı");
    if (S_ISSOCK(mode))
        return QStringLiteral("bu ad bir dosyanın değil, bir soketin adı");
    return QStringLiteral("bu ad bir dosyanın adı değil");
}

// The target's name may be taken only by a regular file (or nothing) that is not the database's and that the
// program's user may write: a device, FIFO or socket, or a protected file, stays as it is, although the folder
// would allow replacing it. Only the name's status is read: opening a FIFO would wait for a writer.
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
    if (!S_ISREG(info.st_mode))
        return fail(error, refusal(path, kindOfNode(info.st_mode)));
    // The effective ids and capabilities decide, as they do for the write itself.
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        if (errno != EACCES && errno != EPERM)
            return fail(error, failure(path, errno));
        return fail(error, refusal(path, QStringLiteral("dosyanın yazma izni yok")));
    }
    return true;
}

} // namespace

int createHeldTemporary(const QString& target, QString* temporary)
{
    return createTemporary(QFileInfo(target).absoluteFilePath(), temporary);
}

bool holdFile(int fd)
{
    return lockFile(fd, LOCK_EX | LOCK_NB) == 0;
}

bool removeUnheldFile(const QString& path, UnheldFile which)
{
    return removeIfLeftover(encoded(path), which);
}

bool PreparedFile::isTemporaryName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype mark = name.lastIndexOf(temporaryMark());
    return mark > 0 && isTemporarySuffix(encoded(name.mid(mark + temporaryMark().size())));
}

bool removeWriteLeftover(const QString& path)
{
    return PreparedFile::isTemporaryName(path) && removeIfLeftover(encoded(path));
}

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

RegularFileRead readRegularFile(const QString& path, qint64 limit, LargerFile larger)
{
    RegularFileRead read;
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        read.status = errno == ENOENT ? RegularFileRead::Status::Missing : RegularFileRead::Status::CannotOpen;
        return read;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        read.status = RegularFileRead::Status::NotRegularFile;
        return read;
    }
    read.reportedSize = info.st_size;
    read.modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    if (info.st_size > limit && larger == LargerFile::Refuse) {
        ::close(fd);
        read.status = RegularFileRead::Status::TooLarge;
        return read;
    }
    // Room for what the file reports and a little more, grown while it holds more, never past the limit.
    read.bytes.resize(qsizetype(std::min<qint64>(limit, info.st_size + 4096)));
    qsizetype done = 0;
    read.status = RegularFileRead::Status::Read;
    while (done < limit) {
        if (done == read.bytes.size())
            read.bytes.resize(qsizetype(std::min<qint64>(limit, 2 * qint64(read.bytes.size()))));
        const ssize_t n = ::read(fd, read.bytes.data() + done, size_t(read.bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            read.status = RegularFileRead::Status::ReadFailed;
            break;
        }
    }
    ::close(fd);
    read.bytes.truncate(done);
    return read;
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

void setFileLockForTests(FileLockForTests lock)
{
    const QMutexLocker locker(&deviceMutex());
    testLock() = std::move(lock);
}

PreparedFile::~PreparedFile()
{
    discard();
    forget();
}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_target(std::move(other.m_target)), m_temporary(std::move(other.m_temporary)),
      m_lock(std::exchange(other.m_lock, -1))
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
        m_lock = std::exchange(other.m_lock, -1);
        other.m_temporary.clear();
    }
    return *this;
}

bool PreparedFile::prepare(const QString& path, const QByteArray& content, QString* error)
{
    return prepare(
        path, [&](QIODevice& out) { return out.write(content) == content.size(); }, error);
}

bool PreparedFile::prepare(const QString& path, const std::function<bool(QIODevice& out)>& write, QString* error,
                           const std::function<bool()>& answer)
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
    m_temporary = temporary;
    m_lock = fd;

    // The old file's permissions carry over to its replacement: to the temporary, before anything else is
    // opened.
    struct stat old;
    if (::stat(encoded(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    // The bytes go through a descriptor of their own, whose close is checked too (a network disk may report a
    // failed write only there); the temporary's descriptor keeps its lock until the rename. A test device is
    // only written to and flushed.
    int out = -1;
    {
        const QMutexLocker lock(&deviceMutex());
        if (!testDevice().isEmpty())
            out = ::open(encoded(testDevice()).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (out < 0)
        out = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (out < 0) {
        const int cause = errno;
        discard();
        forget();
        return fail(error, failure(m_path, cause));
    }
    // Each write and the flush to disk are checked: a full disk may only show at the flush.
    DescriptorDevice device(out);
    const bool written = write(device);
    const bool flushed = device.flushGathered();
    bool ok = flushed && written;
    int cause = ok ? 0 : errno;
    bool stopped = false;
    if (ok) {
        // The caller answers meanwhile and may stop the write until the file takes its name.
        cause = flushBeside([out] { return ::fsync(out) == 0 ? 0 : errno; }, answer, &stopped);
        ok = cause == 0;
    }
    if ((!written && flushed) || stopped) {
        // The writer stopped (cancelled, or its own failure it reports itself): no file, and nothing to say.
        ::close(out);
        discard();
        forget();
        if (error)
            error->clear();
        return false;
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        discard();
        forget();
        return fail(error, failure(m_path, cause));
    }
    return true;
}

bool PreparedFile::put(QString* error, const std::function<bool()>& answer)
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
    forget();
    // The new name reaches the disk with the folder. The file is in place by now, so a failure here is not
    // reported as a failure to write it.
    const int folder =
        ::open(encoded(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        // Too late to stop: the file is whole in its place.
        bool stopped = false;
        flushBeside([folder] { return ::fsync(folder) == 0 ? 0 : errno; }, answer, &stopped);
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
    m_temporary.clear();
    forget();
}

// Lets go of the temporary: its lock goes, so the next write of the same file removes it if it is still there.
void PreparedFile::forget()
{
    m_temporary.clear();
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

bool writeFileWhole(const QString& path, const QByteArray& content, QString* error)
{
    PreparedFile file;
    return file.prepare(path, content, error) && file.put(error);
}

bool writeFileStreamed(const QString& path, const std::function<bool(QIODevice& out)>& write, QString* error,
                       const std::function<bool()>& answer)
{
    PreparedFile file;
    return file.prepare(path, write, error, answer) && file.put(error, answer);
}

} // namespace karven
