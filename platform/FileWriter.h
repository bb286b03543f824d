#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace karven {

// Writes every file the program makes, whole or not at all: the bytes go to a new file beside the target,
// each write and the flush to disk are checked, then the new file takes the target's name in one step and
// the folder is flushed. On any failure the old file stays exactly as it was, the new one is removed and
// *error says in Turkish which file and why (disk full, no permission, a folder in the way, ...).
// A symbolic link is written through: the file at the end of its chain gets the bytes and the link stays.
// A file without write permission is refused, and temporaries a killed write left beside the file go.
bool writeFileWhole(const QString& path, const QByteArray& content, QString* error = nullptr);

// As writeFileWhole, for bytes that write puts into out as it makes them (a long report's PDF is never held whole).
// write's false (the work was cancelled, or failed and says so itself) leaves the file as it was: false, with an
// empty error text unless a write to the disk failed first. With answer, the flush to disk runs beside the caller,
// which is asked answer every 10 ms meanwhile and once after it: a false leaves the file as it was too. The
// folder's flush after the rename runs beside the caller too, asking answer, whose false comes too late then.
bool writeFileStreamed(const QString& path, const std::function<bool(QIODevice& out)>& write, QString* error = nullptr,
                       const std::function<bool()>& answer = {});

// Two steps, for a change that must be stored elsewhere between them (button pictures): prepare() writes
// and flushes the bytes under a temporary name beside the target; put() gives them the target's name;
// discard(), or the destructor, removes what put() did not place.
class PreparedFile
{
public:
    PreparedFile() = default;
    ~PreparedFile();
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;
    PreparedFile(PreparedFile&& other) noexcept;
    PreparedFile& operator=(PreparedFile&& other) noexcept;

    bool prepare(const QString& path, const QByteArray& content, QString* error = nullptr);
    // The bytes as write makes them (see writeFileStreamed).
    bool prepare(const QString& path, const std::function<bool(QIODevice& out)>& write, QString* error = nullptr,
                 const std::function<bool()>& answer = {});
    // With answer, the folder goes to the disk beside the caller, asked answer meanwhile (see writeFileStreamed).
    bool put(QString* error = nullptr, const std::function<bool()>& answer = {});
    void discard();

    // The temporary file while it waits; empty before prepare() and once put() or discard() has placed or
    // removed it.
    QString temporaryPath() const { return m_temporary; }
    // The name given to prepare(), also when it is a link to the file written.
    QString path() const { return m_path; }

    // Every temporary's name is the target's name, this mark and 16 lower-case hex digits, so a leftover can be
    // told apart.
    static QString temporaryMark() { return QStringLiteral(".yaziliyor-"); }
    // Whether path's name has that form.
    static bool isTemporaryName(const QString& path);

private:
    void forget();

    QString m_path;
    QString m_target; // the file at the end of m_path's links
    QString m_temporary;
    int m_lock = -1; // the temporary's descriptor, holding its lock: no other writer takes it for a leftover
};

// Removes path if it is a temporary the writer made that no live writer holds (a killed write's); whether it did.
// For a clean-up of its own folder (button pictures); a write removes the leftovers of its file itself.
bool removeWriteLeftover(const QString& path);

// The same lock for files that other work makes by name (a backup's copy, the name a new workbook keeps until it
// is written), so that the work's own clean-up tells what a killed run left from what a live one still makes.
//
// A new empty file under a temporary's name of target (as PreparedFile's), held as the writer holds its own; the
// leftovers of target go first. The descriptor keeps the hold until it is closed; -1 with errno set when no file
// could be made.
int createHeldTemporary(const QString& target, QString* temporary);
// Holds fd, a file that work makes, until fd is closed or the process ends, however it ends; whether it could.
bool holdFile(int fd);
// Removes path if it is a regular file (not a link) that nobody holds and, with EmptyOnly, that is empty;
// whether it did. Where the file system has no locks nothing tells, and the file stays.
enum class UnheldFile { AnySize, EmptyOnly };
bool removeUnheldFile(const QString& path, UnheldFile which = UnheldFile::AnySize);

// A file read whole; nothing when it is not a regular file, is one of the shop database's files (opening and
// closing those would drop SQLite's locks) or cannot be read.
std::optional<QByteArray> readFileWhole(const QString& path);

// A regular file's bytes, read without waiting: a FIFO, a socket or a device at the name is neither waited on nor
// read. A file that reports more than limit bytes is not read (or, with ReadTheStart, only its first limit bytes
// are); one that holds more than it reports (it grows while read) is read only up to limit.
struct RegularFileRead
{
    enum class Status { Read, Missing, NotRegularFile, TooLarge, CannotOpen, ReadFailed };
    Status status = Status::CannotOpen;
    QByteArray bytes;
    qint64 reportedSize = 0; // as the file reported it when opened
    qint64 modifiedMs = 0;   // its modification time then, milliseconds since the epoch
};
enum class LargerFile { Refuse, ReadTheStart };
RegularFileRead readRegularFile(const QString& path, qint64 limit, LargerFile larger = LargerFile::Refuse);

// The Turkish cause of a failed file operation's errno ("diskte yer kalmadı", ...).
QString fileErrorCause(int errorNumber);

// Tests only: when set, the bytes of every file written go to this device (e.g. "/dev/full") instead of the
// temporary file; empty puts things back.
void setFileWriteDeviceForTests(const QString& device);

// Tests only: when set, every file lock the writer and its cleaner take goes through lock (with flock's
// arguments and result, errno set on failure), to play a file system whose locks fail; empty puts back flock.
using FileLockForTests = std::function<int(int fd, int operation)>;
void setFileLockForTests(FileLockForTests lock);

} // namespace karven
