// Template pictures: decoded by karven-picture at the size they print on a thread of their own, and kept between
// layouts by the file's content.
#include "report/ReportPictures.h"

#include "report/ReportLayout.h"
#include "report/ReportMeter.h"
#include "report/ReportPictureDecoder.h"

#include "platform/PictureFile.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace karven {

namespace {

constexpr int PollMs = 50;
// The shell's codes for a program that could not be run (a library missing) or not found.
constexpr int CannotRunExit = 126;
constexpr int NotFoundExit = 127;
// Kept pictures at most, whatever their bytes (refusals take none).
constexpr qsizetype MostKept = 1024;

// How a decoding ended. The first four are verdicts on the file, kept for the run; the others are not.
enum class Failure {
    None,     // it prints (or, with a null image, it is no picture: nothing prints)
    TooLarge, // more pixels than reportPictureMostPixels
    TooSlow,  // its decoder ran out of its processor time twice
    Damaged,  // its decoder crashed on it twice, or answered nonsense
    Crashed,  // its decoder crashed once: it is tried once more
    Killed,   // its decoder was killed or stopped from outside (or it stalled past its wall time)
    NoReader, // the decoder could not be started
    OverLeft, // more pixels than the layout's other pictures leave (only as a layout finds a kept picture)
};

struct Decoded
{
    QImage image;
    Failure failure = Failure::None;
    QSize source;
};

std::atomic<qint64> decoderStarts{0};

std::optional<ReportPictureDecoderLaunch>& launchOverride()
{
    static std::optional<ReportPictureDecoderLaunch> launch;
    return launch;
}

// The decoder ends itself when its processor time is spent. It runs at a low priority, so on a busy machine it may
// get a small share of a core for minutes: how long it takes on the clock is no measure of the file. What frees the
// pictures' thread is a decoder whose processor time stands still (a stopped process, one swapped out or waiting on
// a hung file system) for this long, or the clock far past anything a share of a core could need. Neither is a
// verdict on the file: nobody waits on it but the pictures' own thread.
constexpr qint64 StalledMs = 15000;

qint64 wallLimitMs(qint64 pixels)
{
    return 100 * reportPictureTimeMs(pixels, reportPictureLargestFile) + 60000;
}

// The processor time a process has had, in clock ticks; -1 where it cannot be read.
qint64 processorTicks(qint64 pid)
{
    const int fd = ::open(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[1024];
    const ssize_t size = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (size <= 0)
        return -1;
    const QByteArray line(buffer, size);
    // The name in brackets may hold blanks; the state is the first field after it, utime and stime the 12th and 13th.
    const qsizetype nameEnd = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    if (nameEnd < 0 || fields.size() < 13)
        return -1;
    bool user = false;
    bool system = false;
    const qint64 ticks = fields.at(11).toLongLong(&user) + fields.at(12).toLongLong(&system);
    return user && system ? ticks : -1;
}

// Whether a running decoder has to be given up: its processor time stood still for StalledMs, or the clock ran far
// past its allowance.
class DecoderWatch
{
public:
    DecoderWatch() { m_sinceAdvance.start(); }

    bool givenUp(const QProcess& decoder, qint64 elapsedMs, qint64 pixels)
    {
        const qint64 ticks = processorTicks(decoder.processId());
        if (ticks < 0 || ticks != m_ticks) {
            m_ticks = ticks;
            m_sinceAdvance.restart();
        }
        return m_sinceAdvance.elapsed() > StalledMs || elapsedMs > wallLimitMs(pixels);
    }

private:
    qint64 m_ticks = -1;
    QElapsedTimer m_sinceAdvance;
};

// The decoder's output taken in pieces as it comes; anything but the form of ReportPictureDecoder.h is Damaged.
class DecoderOutput
{
public:
    enum class State { Reading, Done, Damaged };

    explicit DecoderOutput(QSize box) : m_box(box) {}

    State add(QByteArrayView piece)
    {
        while (m_state == State::Reading && !piece.isEmpty()) {
            if (m_expect == Expect::Pixels) {
                const qsizetype take = std::min<qsizetype>(piece.size(), m_image.sizeInBytes() - m_filled);
                memcpy(m_image.bits() + m_filled, piece.data(), std::size_t(take));
                m_filled += take;
                piece = piece.sliced(take);
                if (m_filled == m_image.sizeInBytes()) {
                    m_expect = Expect::Nothing;
                    m_state = State::Done;
                }
                continue;
            }
            const qsizetype end = piece.indexOf('\n');
            const qsizetype take = end < 0 ? piece.size() : end + 1;
            if (m_line.size() + take > 64)
                return m_state = State::Damaged;
            m_line.append(piece.first(take));
            piece = piece.sliced(take);
            if (end >= 0) {
                m_line.chop(1);
                line(m_line);
                m_line.clear();
            }
        }
        if (m_state == State::Done && !piece.isEmpty())
            m_state = State::Damaged;
        return m_state;
    }

    State state() const { return m_state; }
    // The file's picture size, once the decoder told it.
    QSize source() const { return m_source; }
    Decoded decoded() const
    {
        Decoded result;
        result.source = m_source;
        if (m_large)
            result.failure = Failure::TooLarge;
        else if (m_expect == Expect::Nothing && !m_none)
            result.image = m_image;
        return result;
    }

private:
    enum class Expect { Magic, SizeOrAnswer, Answer, Pixels, Nothing };

    static std::optional<int> number(QByteArrayView text)
    {
        if (text.isEmpty() || text.size() > 6 || (text.size() > 1 && text.front() == '0'))
            return std::nullopt;
        int value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    // "<word> <a> <b>[ <c>]": the numbers after the word.
    static QList<int> numbers(QByteArrayView text, QByteArrayView word, int count)
    {
        QList<int> result;
        if (!text.startsWith(word) || text.size() == word.size() || text.at(word.size()) != ' ')
            return result;
        const QList<QByteArray> fields = text.sliced(word.size() + 1).toByteArray().split(' ');
        if (fields.size() != count)
            return result;
        for (const QByteArray& field : fields) {
            const std::optional<int> value = number(field);
            if (!value)
                return {};
            result.append(*value);
        }
        return result;
    }

    void line(QByteArrayView text)
    {
        m_state = State::Damaged;
        switch (m_expect) {
        case Expect::Magic:
            if (text != "KARVEN-PICTURE 1")
                return;
            m_expect = Expect::SizeOrAnswer;
            break;
        case Expect::SizeOrAnswer:
            if (text.startsWith("size")) {
                const QList<int> size = numbers(text, "size", 2);
                if (size.isEmpty())
                    return;
                m_source = QSize(size.at(0), size.at(1));
                m_expect = Expect::Answer;
                break;
            }
            [[fallthrough]];
        case Expect::Answer:
            if (text == "none" || text == "large") {
                if (text == "large" && qint64(m_source.width()) * m_source.height() <= reportPictureMostPixels)
                    return;
                m_none = text == "none";
                m_large = text == "large";
                m_expect = Expect::Nothing;
                m_state = State::Done;
                return;
            }
            if (!picture(text))
                return;
            break;
        default:
            return;
        }
        m_state = State::Reading;
    }

    // "picture <width> <height> <opaque>": the size the picture prints at for this box, and room for its pixels.
    bool picture(QByteArrayView text)
    {
        const QList<int> fields = numbers(text, "picture", 3);
        if (fields.isEmpty() || m_source.isEmpty() || fields.at(2) > 1)
            return false;
        const QSize size(fields.at(0), fields.at(1));
        if (qint64(m_source.width()) * m_source.height() > reportPictureMostPixels ||
            size != reportPicturePrintedSize(m_source, m_box))
            return false;
        m_image = QImage(size, fields.at(2) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull() || m_image.bytesPerLine() != qsizetype(size.width()) * 4)
            return false;
        m_expect = Expect::Pixels;
        return true;
    }

    QSize m_box;
    State m_state = State::Reading;
    Expect m_expect = Expect::Magic;
    QByteArray m_line;
    QSize m_source;
    QImage m_image;
    qsizetype m_filled = 0;
    bool m_none = false;
    bool m_large = false;
};

void endDecoder(QProcess& decoder, const QString& path, const char* why)
{
    if (decoder.state() == QProcess::NotRunning)
        return;
    decoder.kill();
    decoder.waitForFinished(-1);
    if (why)
        qWarning("Resim okuyucusu %s: program okuyucuyu durdurdu (%s)", qPrintable(quotedPath(path)), why);
}

Decoded decodeInProcess(const QString& path, QSize box)
{
    Decoded result;
    QImage image = readPictureFile(path, {});
    if (image.isNull())
        return result;
    result.source = image.size();
    if (qint64(image.width()) * image.height() > reportPictureMostPixels) {
        result.failure = Failure::TooLarge;
        return result;
    }
    const QSize printed = reportPicturePrintedSize(image.size(), box);
    if (printed != image.size())
        image = image.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.image =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return result;
}

qint64 pixelsOf(QSize size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// Whether a picture of source's size is within reportPictureMostPixels but more than pixelsLeft.
bool overLeft(QSize source, qint64 pixelsLeft)
{
    const qint64 pixels = pixelsOf(source);
    return pixels > pixelsLeft && pixels <= reportPictureMostPixels;
}

// Signals by which a program fails of itself; any other (SIGKILL, SIGTERM, …) came from outside it.
bool crashSignal(int signal)
{
    return signal == SIGSEGV || signal == SIGABRT || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGSYS || signal == SIGTRAP;
}

// One run of the decoder, in the calling thread, which waits for it: never the window's.
Decoded decodeOnce(const QString& path, QSize box, const std::function<bool()>& keepGoing)
{
    const ReportPictureDecoderLaunch launch = reportPictureDecoderLaunch();
    QProcess decoder;
    decoder.setProgram(launch.program);
    decoder.setArguments(launch.arguments +
                         QStringList{path, QString::number(box.width()), QString::number(box.height())});
    decoder.setStandardInputFile(QProcess::nullDevice());
    decoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(reportPictureParentVariable),
                       QString::number(QCoreApplication::applicationPid()));
    // A decoded photo is megabytes, page-faulted in 4 kB at a time unless the C library asks for huge pages: that is
    // most of a decoder's system time. Where the system has none, nothing changes.
    const QString tunables = environment.value(QStringLiteral("GLIBC_TUNABLES"));
    environment.insert(QStringLiteral("GLIBC_TUNABLES"),
                       (tunables.isEmpty() ? QString() : tunables + u':') + QStringLiteral("glibc.malloc.hugetlb=1"));
    decoder.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    decoderStarts.fetch_add(1, std::memory_order_relaxed);
    decoder.start(QIODevice::ReadOnly);
    Decoded result;
    if (!decoder.waitForStarted(-1)) {
        qWarning("Resim okuyucusu başlatılamadı: %s: %s", qPrintable(launch.program),
                 qPrintable(decoder.errorString()));
        result.failure = Failure::NoReader;
        return result;
    }
    DecoderOutput output(box);
    qint64 received = 0;
    DecoderWatch watch;
    const auto givenUp = [&] {
        // A stand-in decoder of the tests has a plain time limit.
        return launch.timeLimitMs > 0 ? clock.elapsed() > launch.timeLimitMs
                                      : watch.givenUp(decoder, clock.elapsed(), pixelsOf(output.source()));
    };
    while (output.state() == DecoderOutput::State::Reading) {
        if (givenUp() || (keepGoing && !keepGoing())) {
            endDecoder(decoder, path, "süresi doldu");
            result.failure = Failure::Killed;
            return result;
        }
        const bool ended = decoder.state() == QProcess::NotRunning;
        if (!ended)
            decoder.waitForReadyRead(PollMs);
        const QByteArray piece = decoder.readAllStandardOutput();
        received += piece.size();
        output.add(piece);
        if (ended)
            break;
    }
    if (output.state() == DecoderOutput::State::Done) {
        // The answer is whole: how the decoder ends after it no longer matters, but nothing may follow it.
        decoder.waitForFinished(PollMs);
        const QByteArray rest = decoder.readAllStandardOutput();
        endDecoder(decoder, path, nullptr);
        if (rest.isEmpty())
            return output.decoded();
        output.add(rest);
    }
    const bool brokeProtocol = output.state() == DecoderOutput::State::Damaged;
    endDecoder(decoder, path, brokeProtocol ? "çıktısı geçersiz" : nullptr);
    const bool normalExit = decoder.exitStatus() == QProcess::NormalExit;
    if (brokeProtocol) {
        result.failure = Failure::Damaged;
    } else if (normalExit && received == 0 &&
               (decoder.exitCode() == CannotRunExit || decoder.exitCode() == NotFoundExit)) {
        qWarning("Resim okuyucusu %s çalıştırılamadı (çıkış %d, çıktı yok)", qPrintable(launch.program),
                 decoder.exitCode());
        result.failure = Failure::NoReader;
    } else if (normalExit && decoder.exitCode() == reportPictureTimeExit) {
        result.failure = Failure::TooSlow;
    } else if (!normalExit && !crashSignal(decoder.exitCode())) {
        // Qt gives the signal's number as the code of a program that a signal ended.
        qWarning("Resim okuyucusu %s: dışarıdan durduruldu (sinyal %d)", qPrintable(quotedPath(path)),
                 decoder.exitCode());
        result.failure = Failure::Killed;
    } else {
        qWarning("Resim okuyucusu %s: %s (çıkış %d)", qPrintable(quotedPath(path)), normalExit ? "bitti" : "çöktü",
                 decoder.exitCode());
        result.failure = normalExit ? Failure::Damaged : Failure::Crashed;
    }
    return result;
}

// Decodes until there is a verdict on the file: a decoder that crashed, or ran out of its processor time, is run once
// more, and only the second such end is kept as one.
Decoded decode(const QString& path, QSize box, const std::function<bool()>& keepGoing)
{
    if (path.startsWith(u':'))
        return decodeInProcess(path, box);
    Decoded decoded = decodeOnce(path, box, keepGoing);
    if (decoded.failure == Failure::Crashed || decoded.failure == Failure::TooSlow)
        decoded = decodeOnce(path, box, keepGoing);
    if (decoded.failure == Failure::Crashed)
        decoded.failure = Failure::Damaged;
    return decoded;
}

bool isVerdict(Failure failure)
{
    return failure == Failure::None || failure == Failure::TooLarge || failure == Failure::TooSlow ||
           failure == Failure::Damaged;
}

// A file as it stands: a new content shows in one of these, a copy kept with its time (cp -p) in its change time.
struct FileId
{
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool valid() const { return size >= 0; }
    bool operator==(const FileId&) const = default;
    friend size_t qHash(const FileId& id, size_t seed = 0)
    {
        return qHashMulti(seed, id.path, id.device, id.inode, id.size, id.modifiedNs, id.changedNs);
    }
};

FileId fileIdOf(const QString& path)
{
    FileId id;
    id.path = path;
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return id;
    id.device = quint64(info.st_dev);
    id.inode = quint64(info.st_ino);
    id.size = qint64(info.st_size);
    id.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    id.changedNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return id;
}

// The file's content as a key: read in the pictures' own thread, never the window's. Empty when it cannot be read.
QByteArray contentKeyOf(const QString& path, qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (size > reportPictureLargestFile) {
        // The decoder reads no more than that: such a file is no picture whatever it holds.
        hash.addData(QByteArrayLiteral("large"));
        return hash.result();
    }
    // Only a regular file is read: one replaced by a FIFO since it was looked at would hold this thread for good.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat info
    {
    };
    QFile file;
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && hash.addData(&file);
    file.close();
    ::close(fd);
    return read ? hash.result() : QByteArray();
}

struct Key
{
    QByteArray content;
    QSize box;

    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.content, key.box.width(), key.box.height());
    }
};

class Cache
{
public:
    std::optional<Decoded> find(const Key& key)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_kept.find(key);
        if (found == m_kept.end())
            return std::nullopt;
        found->used = ++m_clock;
        return found->decoded;
    }

    void keep(const Key& key, const Decoded& decoded)
    {
        const qint64 bytes = decoded.image.sizeInBytes();
        if (bytes > reportPictureCacheBytes)
            return;
        QMutexLocker lock(&m_mutex);
        forget(key);
        m_kept.insert(key, {decoded, ++m_clock});
        m_bytes += bytes;
        while (m_bytes > reportPictureCacheBytes || m_kept.size() > MostKept) {
            auto oldest = m_kept.begin();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
                if (it->used < oldest->used)
                    oldest = it;
            }
            m_bytes -= oldest->decoded.image.sizeInBytes();
            m_kept.erase(oldest);
        }
    }

    // The content key of a file as it stood when it was read, if it was.
    QByteArray contentOf(const FileId& id)
    {
        QMutexLocker lock(&m_mutex);
        return m_contents.value(id);
    }

    void keepContent(const FileId& id, const QByteArray& content)
    {
        QMutexLocker lock(&m_mutex);
        if (m_contents.size() >= MostKept)
            m_contents.clear();
        m_contents.insert(id, content);
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_kept.clear();
        m_contents.clear();
        m_bytes = 0;
    }

private:
    struct Kept
    {
        Decoded decoded;
        quint64 used = 0;
    };

    void forget(const Key& key)
    {
        const auto found = m_kept.find(key);
        if (found == m_kept.end())
            return;
        m_bytes -= found->decoded.image.sizeInBytes();
        m_kept.erase(found);
    }

    QMutex m_mutex;
    QHash<Key, Kept> m_kept;
    QHash<FileId, QByteArray> m_contents;
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
};

Cache& cache()
{
    static Cache kept;
    return kept;
}

// Decodes the picture unless its content is kept at that size already; a text when there is no verdict on it.
QString decodeAndKeep(const ReportPictureWanted& wanted, const std::function<bool()>& keepGoing)
{
    const FileId id = fileIdOf(wanted.path);
    if (!id.valid() || wanted.dots.isEmpty())
        return {};
    QByteArray content = cache().contentOf(id);
    if (content.isEmpty()) {
        content = contentKeyOf(wanted.path, id.size);
        // A file written while it was read is read again when next asked for.
        if (content.isEmpty() || fileIdOf(wanted.path) != id)
            return {};
        cache().keepContent(id, content);
    }
    const Key key{content, wanted.dots};
    if (cache().find(key))
        return {};
    const Decoded decoded = decode(wanted.path, wanted.dots, keepGoing);
    if (!isVerdict(decoded.failure)) {
        // The shop's pictures lie in the working folder, and are named as the template names them.
        const QString relative = QDir::current().relativeFilePath(wanted.path);
        const QString quoted = quotedPath(relative.startsWith(QLatin1String("..")) ? wanted.path : relative);
        if (decoded.failure == Failure::NoReader)
            return QStringLiteral("\"%1\" resmi açılamadı: resim okuyucusu (%2) başlatılamadı; program eksik ya da "
                                  "yanlış kurulmuş.")
                .arg(quoted, quotedPath(reportPictureDecoderLaunch().program));
        return QStringLiteral("\"%1\" resmi hazırlanamadı: resim okuyucusu dışarıdan durduruldu ya da yanıt vermedi. "
                              "Yeniden deneyin.")
            .arg(quoted);
    }
    if (fileIdOf(wanted.path) == id)
        cache().keep(key, decoded);
    return {};
}

thread_local ReportPicturesMissed* missedHere = nullptr;

class Watch;
Watch& watch();
class PictureThread;
PictureThread& pictureThread();

// The pictures' own thread: decodes what the layouts missed, one picture at a time, beside the window.
class PictureThread
{
public:
    ~PictureThread() { stop(); }

    // Ends the thread: a decoder at work is stopped, what was asked and not begun is dropped.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(std::function<void()> task, const std::optional<ReportPictureWanted>& missed = std::nullopt)
    {
        {
            std::lock_guard lock(m_mutex);
            if (missed) {
                // A picture a payment missed is asked for again at every payment until it is decoded.
                if (m_missed.contains(*missed))
                    return;
                m_missed.append(*missed);
            }
            if (m_stopping)
                return;
            m_tasks.push_back({std::move(task), missed});
            ++m_pending;
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
                // A decoder is not waited for past the application: its QProcess needs it.
                if (QCoreApplication::instance())
                    qAddPostRoutine([] { pictureThread().stop(); });
            }
        }
        m_wake.notify_one();
    }

    qsizetype pending() const { return m_pending.load(); }
    bool stopping() const { return m_stopping.load(); }

private:
    struct Task
    {
        std::function<void()> run;
        std::optional<ReportPictureWanted> missed;
    };

    void run()
    {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                if (m_stopping)
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task.run();
            {
                std::lock_guard lock(m_mutex);
                if (task.missed)
                    m_missed.removeOne(*task.missed);
            }
            --m_pending;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    QList<ReportPictureWanted> m_missed;
    std::atomic<qsizetype> m_pending{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

PictureThread& pictureThread()
{
    // What its tasks use is made first, so that it goes after the thread at the end.
    cache();
    watch();
    static PictureThread thread;
    return thread;
}

std::function<bool()> whileRunning()
{
    return [] { return !pictureThread().stopping(); };
}

void queueMissed(const ReportPictureWanted& wanted);

// Watches the files of the pictures asked for: a changed one is decoded again before a payment asks for it.
class Watch
{
public:
    void asked(const ReportPictureWanted& wanted)
    {
        bool newPath = false;
        {
            QMutexLocker lock(&m_mutex);
            if (m_boxes.size() >= MostKept && !m_boxes.contains(wanted.path))
                return;
            QList<QSize>& boxes = m_boxes[wanted.path];
            if (boxes.contains(wanted.dots))
                return;
            newPath = boxes.isEmpty();
            boxes.append(wanted.dots);
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (newPath && app)
            QMetaObject::invokeMethod(
                app, [this, path = wanted.path] { watcher()->addPath(path); }, Qt::QueuedConnection);
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_boxes.clear();
    }

private:
    // Made and used in the application's thread only.
    QFileSystemWatcher* watcher()
    {
        if (!m_watcher) {
            m_watcher = new QFileSystemWatcher(QCoreApplication::instance());
            QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watcher, [this](const QString& path) {
                // A file replaced by another (saved anew, moved over) is no longer watched.
                if (!m_watcher->files().contains(path) && QFile::exists(path))
                    m_watcher->addPath(path);
                QList<QSize> boxes;
                {
                    QMutexLocker lock(&m_mutex);
                    boxes = m_boxes.value(path);
                }
                for (const QSize dots : boxes)
                    queueMissed({path, dots});
            });
        }
        return m_watcher;
    }

    QMutex m_mutex;
    QHash<QString, QList<QSize>> m_boxes;
    QPointer<QFileSystemWatcher> m_watcher;
};

Watch& watch()
{
    static Watch files;
    return files;
}

void queueMissed(const ReportPictureWanted& wanted)
{
    watch().asked(wanted);
    pictureThread().add([wanted] { decodeAndKeep(wanted, whileRunning()); }, wanted);
}

QString refusalOf(const Decoded& decoded, const QString& name)
{
    const QString quoted = quotedPath(name);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (decoded.failure) {
    case Failure::None:
    case Failure::Crashed:
    case Failure::Killed:
    case Failure::NoReader:
        return QString();
    case Failure::TooLarge:
        return QStringLiteral("\"%1\" resmi çok büyük: %2 × %3 nokta (en çok %4 milyon nokta). Resmi küçültüp "
                              "yeniden kaydedin.")
            .arg(quoted, turkish.toString(decoded.source.width()), turkish.toString(decoded.source.height()),
                 turkish.toString(reportPictureMostPixels / 1'000'000));
    case Failure::TooSlow:
        return QStringLiteral("\"%1\" resmi açılamadı: çözülmesi, boyutunun gerektirdiğinden çok uzun sürdü (dosya "
                              "bozuk ya da gereğinden karmaşık). Resmi yeniden kaydedin.")
            .arg(quoted);
    case Failure::Damaged:
        return QStringLiteral("\"%1\" resmi açılamadı: dosya bozuk ya da bu sürümde okunamıyor.").arg(quoted);
    case Failure::OverLeft:
        return QStringLiteral("\"%1\" resmi basılamadı: şablonun resimleri birlikte çok büyük (hepsi en çok %2 milyon "
                              "nokta). Daha az ya da daha küçük resim kullanın.")
            .arg(quoted, turkish.toString(reportPictureMostPixels / 1'000'000));
    }
    return QString();
}

// The kept decoding of the picture, if there is one: the window's thread looks up only.
std::optional<Decoded> keptPicture(const QString& path, QSize dots)
{
    if (path.startsWith(u':')) {
        const Key key{path.toUtf8(), dots};
        std::optional<Decoded> decoded = cache().find(key);
        // A picture built into the program is the program's own and small: nothing to bound or wait for.
        if (!decoded) {
            decoded = decodeInProcess(path, dots);
            cache().keep(key, *decoded);
        }
        return decoded;
    }
    const QByteArray content = cache().contentOf(fileIdOf(path));
    if (content.isEmpty())
        return std::nullopt;
    return cache().find({content, dots});
}

} // namespace

bool reportPictureFileExists(const QString& path)
{
    if (path.startsWith(u':'))
        return QFile::exists(path);
    return !path.isEmpty() && !isShopDatabaseFile(path) && pictureStamp(path).size > 0;
}

ReportPicture reportPicture(const QString& path, const QString& name, QSize dots, qint64 pixelsLeft)
{
    ReportPicture result;
    if (dots.isEmpty() || !reportPictureFileExists(path))
        return result;
    std::optional<Decoded> decoded = keptPicture(path, dots);
    if (!decoded) {
        result.ready = false;
        if (missedHere)
            missedHere->add({path, dots});
        else
            queueMissed({path, dots});
        return result;
    }
    // Kept from a layout whose other pictures left it room: refused here as it would be decoded now.
    if (decoded->failure == Failure::None && overLeft(decoded->source, pixelsLeft))
        decoded->failure = Failure::OverLeft;
    result.pixels = pixelsOf(decoded->source);
    result.refusal = refusalOf(*decoded, name);
    if (result.refusal.isEmpty())
        result.image = decoded->image;
    return result;
}

QString reportPicturesOverAllowance(const QString& name)
{
    return QStringLiteral(
               "\"%1\" resmi basılamadı: şablon bu veri için çok fazla resim dosyası kullanıyor (örneğin her "
               "satıra ayrı bir resim). Daha az resim kullanın.")
        .arg(quotedPath(name));
}

qint64 reportPicturePixelsWork(const QImage& image)
{
    return qint64(image.width()) * image.height() * reportPicturePixelWork;
}

ReportPicturesMissed::ReportPicturesMissed() : m_outer(missedHere)
{
    missedHere = this;
}

ReportPicturesMissed::~ReportPicturesMissed()
{
    missedHere = m_outer;
}

void ReportPicturesMissed::add(const ReportPictureWanted& wanted)
{
    if (!m_wanted.contains(wanted))
        m_wanted.append(wanted);
}

QString decodeReportPictures(const QList<ReportPictureWanted>& pictures, const std::function<bool()>& keepGoing)
{
    QString problem;
    for (const ReportPictureWanted& wanted : pictures) {
        if (keepGoing && !keepGoing())
            break;
        watch().asked(wanted);
        const QString failed = decodeAndKeep(wanted, keepGoing);
        if (problem.isEmpty())
            problem = failed;
    }
    return problem;
}

bool readyReportPictures(const QList<ReportPictureWanted>& pictures, QString* problem,
                         const ReportPicturesPrepare& prepare)
{
    if (prepare)
        return prepare(pictures, problem);
    *problem = decodeReportPictures(pictures);
    return problem->isEmpty();
}

std::shared_ptr<ReportPicturesQueued> queueReportPictures(const QList<ReportPictureWanted>& pictures)
{
    auto queued = std::make_shared<ReportPicturesQueued>();
    queued->left = pictures.size();
    for (const ReportPictureWanted& wanted : pictures) {
        watch().asked(wanted);
        pictureThread().add([wanted, queued] {
            const QString failed = decodeAndKeep(wanted, whileRunning());
            // The problem is written before the last count falls, and read only after it.
            if (!failed.isEmpty() && queued->problem.isEmpty())
                queued->problem = failed;
            --queued->left;
        });
    }
    return queued;
}

void prepareReportPictures(const ReportTemplate& report, const QList<ReportData>& samples)
{
    ReportPicturesMissed missed;
    for (const ReportData& data : samples) {
        ReportDocument document;
        QString error;
        layoutReport(report, data, QDateTime::currentDateTime(), &document, &error);
    }
    decodeReportPictures(missed.wanted(), whileRunning());
}

void prepareReportPicturesBeside(const ReportTemplate& report, const QList<ReportData>& samples)
{
    pictureThread().add([report, samples] { prepareReportPictures(report, samples); });
}

qsizetype reportPicturesPending()
{
    return pictureThread().pending();
}

bool waitForReportPicturesForTests(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (reportPicturesPending() > 0 && clock.elapsed() < timeoutMs) {
        // Queued calls of the watcher come in the application's thread.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return reportPicturesPending() == 0;
}

ReportPictureDecoderLaunch reportPictureDecoderLaunch()
{
    if (launchOverride())
        return *launchOverride();
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/karven-picture"), {}, 0};
}

void setReportPictureDecoderLaunch(std::optional<ReportPictureDecoderLaunch> launch)
{
    launchOverride() = std::move(launch);
}

qint64 reportPictureDecoderStarts()
{
    return decoderStarts.load(std::memory_order_relaxed);
}

void clearReportPictureCache()
{
    cache().clear();
    watch().clear();
}

} // namespace karven
