#include "platform/FileWriter.h"

#include "platform/PictureFile.h"
#include "platform/ShopDatabaseFiles.h"
#include "support/ReadOnlyPath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace karven;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<yok>");
}

void put(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Files of the folder besides the ones named (links, FIFOs, sockets and devices too).
QStringList others(const QString& folder, const QStringList& known)
{
    QStringList all =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : known)
        all.removeAll(name);
    return all;
}

class DeviceRoute
{
public:
    explicit DeviceRoute(const QString& device) { setFileWriteDeviceForTests(device); }
    ~DeviceRoute() { setFileWriteDeviceForTests(QString()); }
};

// Files of this process may not grow past bytes; a write beyond it fails with EFBIG instead of a signal.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {bytes, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_before = {};
    void (*m_signal)(int) = SIG_DFL;
};

// A symbolic link at link that holds the text target, as a user would make it with "ln -s".
void symlinkTo(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

QString linkText(const QString& link)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return length < 0 ? QStringLiteral("<bağlantı değil>") : QFile::decodeName(QByteArray(text, length));
}

// A name as the writer names the temporaries of target: its mark and 16 lower-case hex digits.
QString temporaryOf(const QString& target, const char* digits = "0123456789abcdef")
{
    return target + PreparedFile::temporaryMark() + QString::fromLatin1(digits);
}

// What lstat says of a name: enough to tell that a node is exactly as it was, not replaced or changed.
struct Node
{
    mode_t mode = 0; // type and permissions
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Node&) const = default;
};

void PrintTo(const Node& node, std::ostream* out)
{
    *out << "mode " << std::oct << node.mode << std::dec << ", device " << major(node.device) << ','
         << minor(node.device) << ", inode " << node.inode;
}

std::optional<Node> nodeAt(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Node{info.st_mode, info.st_rdev, info.st_ino};
}

enum class NodeKind {
    Fifo,
    Socket,
    NullDevice, // c 1 3, as /dev/null
    FullDevice, // c 1 7, as /dev/full
};

bool isDevice(NodeKind kind)
{
    return kind == NodeKind::NullDevice || kind == NodeKind::FullDevice;
}

// Makes a node of kind at path, in the test's own folder, as open to writing as the system's devices are;
// false when the system does not let this process make it (a device node needs the right to mknod).
bool makeNode(NodeKind kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NodeKind::Fifo:
        return ::mkfifo(name.constData(), 0644) == 0;
    case NodeKind::Socket: {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    case NodeKind::NullDevice:
    case NodeKind::FullDevice:
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, kind == NodeKind::NullDevice ? 3 : 7)) == 0 &&
               ::chmod(name.constData(), 0666) == 0;
    }
    return false;
}

// When a folder's entries last changed: a file made and removed in it shows here.
std::pair<time_t, long> changedAt(const QString& folder)
{
    struct stat info = {};
    ::stat(QFile::encodeName(folder).constData(), &info);
    return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

} // namespace

TEST(FileWriter, ANewFileIsWrittenWholeWithThePermissionsOfTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    QString error;
    ASSERT_TRUE(writeFileWhole(path, "ilk\r\n", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("ilk\r\n"));

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeFileWhole(path, "ikinci\r\n", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("ikinci\r\n"));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList());
}

TEST(FileWriter, TheTestDeviceIsOnlyWrittenToAndThePermissionsGoToTheTemporaryAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    put(path, "eski");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const struct
    {
        NodeKind kind;
        const char* name;
        const char* cause;
    } cases[] = {
        {NodeKind::NullDevice, "null", "sistem hatası (kod 22)"}, // every byte taken, the flush refused
        {NodeKind::FullDevice, "full", "diskte yer kalmadı"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Devices of the test's own, never the machine's: a wrong writer could change them.
        const QString device = dir.filePath(QString::fromLatin1(c.name));
        if (!makeNode(c.kind, device))
            GTEST_SKIP() << "this process may not make device nodes";
        const int probe = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            GTEST_SKIP() << "this process may not open the device nodes it makes";
        ::close(probe);
        const std::optional<Node> before = nodeAt(device);

        QString error;
        {
            const DeviceRoute route(device);
            EXPECT_FALSE(writeFileWhole(path, "yeni", &error));
        }
        EXPECT_EQ(error, QStringLiteral("\"%1\" dosyası kaydedilemedi: %2.").arg(path, QString::fromUtf8(c.cause)));
        EXPECT_EQ(nodeAt(device), before);
        EXPECT_EQ(nodeAt(device)->mode & 07777, 0666u);
        EXPECT_EQ(contentOf(path), QByteArray("eski"));
        EXPECT_EQ(nodeAt(path)->mode & 07777, 0640u);
    }
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT"), QStringLiteral("null"), QStringLiteral("full")}),
              QStringList());
}

// The streamed write gathers small pieces into large writes and writes a large piece as it is: whatever the order
// of the two, the file holds every byte in the order written. A PDF starts with a small header, then a picture's
// stream of hundreds of KB, then small pieces again.
TEST(FileWriter, AStreamedFileHoldsItsPiecesInOrderWhateverTheirSizes)
{
    constexpr qsizetype large = 64 * 1024; // from this size on a piece is not gathered
    const struct
    {
        const char* what;
        std::vector<qsizetype> pieces;
    } cases[] = {
        {"small pieces after a large one", {9, large, 1, 17, 300}},
        {"a large piece first", {large + 1, 5, 5}},
        {"small pieces gathered past the large size, then a large one", {40000, 40000, 3, 200000, 7}},
        {"large pieces one after another", {large, large, 2 * large + 3, 1}},
        {"a piece just below the large size between large ones", {large, large - 1, large, 0, 1}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("rapor.pdf"));
        QByteArray expected;
        int piece = 0;
        for (const qsizetype size : c.pieces) {
            QByteArray bytes(size, Qt::Uninitialized);
            for (qsizetype i = 0; i < size; ++i)
                bytes[i] = char('a' + (piece * 7 + i) % 26);
            expected += bytes;
            ++piece;
        }
        QString error;
        ASSERT_TRUE(writeFileStreamed(
            path,
            [&](QIODevice& out) {
                qsizetype at = 0;
                for (const qsizetype size : c.pieces) {
                    if (out.write(expected.constData() + at, size) != size)
                        return false;
                    at += size;
                }
                return true;
            },
            &error))
            << error.toStdString();
        EXPECT_TRUE(contentOf(path) == expected) << "the file differs from what was written";
    }

    // A real PDF with a picture of noise, whose stream no compression makes small.
    QImage noise(400, 400, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    QByteArray pdf;
    qsizetype largest = 0;
    const QString path = dir.filePath(QStringLiteral("resimli.pdf"));
    QString error;
    ASSERT_TRUE(writeFileStreamed(
        path,
        [&](QIODevice& out) {
            // Every piece the PDF writer hands on is kept, to compare with the file.
            class Recorder : public QIODevice
            {
            public:
                Recorder(QIODevice& to, QByteArray& all, qsizetype& largest) : m_to(to), m_all(all), m_largest(largest)
                {
                    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
                }

            protected:
                qint64 readData(char*, qint64) override { return -1; }
                qint64 writeData(const char* data, qint64 size) override
                {
                    m_all.append(data, size);
                    m_largest = std::max<qsizetype>(m_largest, size);
                    return m_to.write(data, size);
                }

            private:
                QIODevice& m_to;
                QByteArray& m_all;
                qsizetype& m_largest;
            } recorder(out, pdf, largest);
            QPdfWriter writer(&recorder);
            QPainter painter(&writer);
            painter.drawImage(QRect(0, 0, 2000, 2000), noise);
            painter.drawText(QPoint(100, 3000), QStringLiteral("KARVEN"));
            return painter.end();
        },
        &error))
        << error.toStdString();
    EXPECT_GE(largest, large) << "the PDF writer handed on no large piece";
    const QByteArray written = contentOf(path);
    EXPECT_TRUE(written.startsWith("%PDF-")) << written.left(16).toStdString();
    EXPECT_TRUE(written == pdf) << "the file differs from what the PDF writer wrote";
}

TEST(FileWriter, AFailureLeavesTheOldFileAsItWasAndSaysWhyInTurkish)
{
    enum class Fault {
        None,
        FullDisk,
        RefusedFlush,
        SizeLimit,
        ReadOnlyFolder,
        ProtectedFile,
    };
    struct Case
    {
        const char* what;
        Fault fault;
        std::function<void(const QString& folder)> arrange;
        const char* target; // relative to the folder
        const char* cause;
    };
    const Case cases[] = {
        {"a full disk", Fault::FullDisk, {}, "TERAZI.TXT", "diskte yer kalmadı"},
        // Every byte accepted, the flush refused (/dev/null cannot be flushed).
        {"a refused flush", Fault::RefusedFlush, {}, "TERAZI.TXT", "sistem hatası (kod 22)"},
        // The file may not grow past a limit: the first write takes part of the bytes, the next none.
        {"a short write", Fault::SizeLimit, {}, "TERAZI.TXT", "dosya bu disk için çok büyük"},
        {"a folder in the way", Fault::None,
         [](const QString& folder) { QDir(folder).mkpath(QStringLiteral("TERAZI.TXT")); }, "TERAZI.TXT",
         "bu adda bir klasör var"},
        {"a missing folder", Fault::None, {}, "yok/TERAZI.TXT", "klasör bulunamadı"},
        {"a file where a folder should be",
         Fault::None,
         {},
         "eski.txt/TERAZI.TXT",
         "yoldaki bir ad klasör değil, dosya"},
        {"a read-only folder", Fault::ReadOnlyFolder, {}, "TERAZI.TXT", "bu klasöre ya da dosyaya yazma izniniz yok"},
        // The folder would let it be replaced, but the shop took the file's write permission away.
        {"a protected file", Fault::ProtectedFile, {}, "TERAZI.TXT", "dosyanın yazma izni yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        put(dir.filePath(QStringLiteral("eski.txt")), "eski");
        const QString target = dir.filePath(QString::fromUtf8(c.target));
        if (!QFileInfo(target).isDir() && QFileInfo(target).absoluteDir().exists() && !c.arrange)
            put(target, "eski");
        if (c.arrange)
            c.arrange(dir.path());
        std::optional<DeviceRoute> route;
        std::optional<FileSizeLimit> limit;
        std::optional<test::ReadOnlyPath> locked;
        switch (c.fault) {
        case Fault::None:
            break;
        case Fault::FullDisk:
            route.emplace(QStringLiteral("/dev/full"));
            break;
        case Fault::RefusedFlush:
            route.emplace(QStringLiteral("/dev/null"));
            break;
        case Fault::SizeLimit:
            limit.emplace(4096);
            break;
        case Fault::ReadOnlyFolder:
            locked.emplace(dir.path());
            break;
        case Fault::ProtectedFile:
            locked.emplace(target);
            break;
        }

        QString error;
        EXPECT_FALSE(writeFileWhole(target, QByteArray(100000, 'x'), &error));
        locked.reset();
        limit.reset();
        route.reset();
        EXPECT_EQ(error, QStringLiteral("\"%1\" dosyası kaydedilemedi: %2.").arg(target, QString::fromUtf8(c.cause)));
        if (QFileInfo(target).isFile()) {
            EXPECT_EQ(contentOf(target), QByteArray("eski"));
        }
        EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("eski.txt"))), QByteArray("eski"));
        EXPECT_EQ(others(dir.path(), {QStringLiteral("eski.txt"), QStringLiteral("TERAZI.TXT")}), QStringList());
    }
}

TEST(FileWriter, ARenameRefusedAfterAGoodPrepareIsAFailureAndTheDiscardLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buton12.jpg"));
    put(path, "eski");
    PreparedFile file;
    ASSERT_TRUE(file.prepare(path, "yeni"));
    QString error;
    {
        const test::ReadOnlyPath locked(dir.path());
        EXPECT_FALSE(file.put(&error));
    }
    EXPECT_EQ(error,
              QStringLiteral("\"%1\" dosyası kaydedilemedi: bu klasöre ya da dosyaya yazma izniniz yok.").arg(path));
    EXPECT_EQ(contentOf(path), QByteArray("eski"));
    file.discard();
    EXPECT_TRUE(file.temporaryPath().isEmpty());
    EXPECT_EQ(others(dir.path(), {QStringLiteral("buton12.jpg")}), QStringList());
}

TEST(FileWriter, TheSecondStepWaitsAndADiscardLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buton12.jpg"));
    put(path, "eski");
    {
        PreparedFile file;
        ASSERT_TRUE(file.prepare(path, "yeni"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^buton12\\.jpg\\.yaziliyor-[0-9a-f]{16}$"))
                        .match(QFileInfo(file.temporaryPath()).fileName())
                        .hasMatch())
            << file.temporaryPath().toStdString();
        EXPECT_EQ(contentOf(file.temporaryPath()), QByteArray("yeni"));
        EXPECT_EQ(contentOf(path), QByteArray("eski"));
    }
    EXPECT_EQ(contentOf(path), QByteArray("eski"));
    EXPECT_EQ(others(dir.path(), {QStringLiteral("buton12.jpg")}), QStringList());

    PreparedFile file;
    ASSERT_TRUE(file.prepare(path, "yeni"));
    ASSERT_TRUE(file.put());
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    EXPECT_TRUE(file.temporaryPath().isEmpty());
    EXPECT_EQ(others(dir.path(), {QStringLiteral("buton12.jpg")}), QStringList());
}

TEST(FileWriter, ALinkIsWrittenThroughToItsFileAndStaysALink)
{
    struct Link
    {
        const char* name; // relative to the folder
        const char* pointsTo;
    };
    struct Case
    {
        const char* what;
        std::vector<Link> links; // the first is the one written
        const char* file;        // where the bytes must land, relative to the folder
        bool fileExists;
    };
    const Case cases[] = {
        {"a link to a file", {{"TERAZI.TXT", "terazi/TERAZI.TXT"}}, "terazi/TERAZI.TXT", true},
        {"a chain of two links, the second relative to its own folder",
         {{"TERAZI.TXT", "ara/bag.txt"}, {"ara/bag.txt", "../terazi/TERAZI.TXT"}},
         "terazi/TERAZI.TXT",
         true},
        {"a link to a file not there yet", {{"TERAZI.TXT", "terazi/TERAZI.TXT"}}, "terazi/TERAZI.TXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("terazi"));
        QDir(dir.path()).mkpath(QStringLiteral("ara"));
        const QString file = dir.filePath(QString::fromUtf8(c.file));
        if (c.fileExists) {
            put(file, "eski");
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        }
        for (const Link& link : c.links)
            symlinkTo(QString::fromUtf8(link.pointsTo), dir.filePath(QString::fromUtf8(link.name)));
        const QString written = dir.filePath(QString::fromUtf8(c.links.front().name));

        PreparedFile prepared;
        QString error;
        ASSERT_TRUE(prepared.prepare(written, "yeni\r\n", &error)) << error.toStdString();
        EXPECT_EQ(prepared.path(), written);
        EXPECT_EQ(QFileInfo(prepared.temporaryPath()).absolutePath(),
                  QDir(QFileInfo(file).absolutePath()).canonicalPath());
        ASSERT_TRUE(prepared.put(&error)) << error.toStdString();

        EXPECT_EQ(contentOf(file), QByteArray("yeni\r\n"));
        for (const Link& link : c.links)
            EXPECT_EQ(linkText(dir.filePath(QString::fromUtf8(link.name))), QString::fromUtf8(link.pointsTo));
        if (c.fileExists) {
            struct stat info;
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0640u);
        }
        EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT"), QStringLiteral("terazi"), QStringLiteral("ara")}),
                  QStringList());
        EXPECT_EQ(others(dir.filePath(QStringLiteral("terazi")), {QStringLiteral("TERAZI.TXT")}), QStringList());
        EXPECT_EQ(others(dir.filePath(QStringLiteral("ara")), {QStringLiteral("bag.txt")}), QStringList());
    }
}

TEST(FileWriter, ALinkThatCannotBeFollowedOrLeadsToAProtectedFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    QDir(dir.path()).mkpath(QStringLiteral("terazi"));
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        QString cause;
    };
    const Case cases[] = {
        {"a link into a folder that is not there", [&] { symlinkTo(QStringLiteral("yok/TERAZI.TXT"), path); },
         QStringLiteral("bağlantının gösterdiği \"%1\" dosyasının klasörü bulunamadı")
             .arg(dir.filePath(QStringLiteral("yok/TERAZI.TXT")))},
        {"a loop of links",
         [&] {
             symlinkTo(QStringLiteral("ikinci"), path);
             symlinkTo(QStringLiteral("TERAZI.TXT"), dir.filePath(QStringLiteral("ikinci")));
         },
         QStringLiteral("dosya bağlantıları bir döngü oluşturuyor")},
        {"a link to itself", [&] { symlinkTo(QStringLiteral("TERAZI.TXT"), path); },
         QStringLiteral("dosya bağlantıları bir döngü oluşturuyor")},
        {"a link to a folder", [&] { symlinkTo(QStringLiteral("terazi"), path); },
         QStringLiteral("bu adda bir klasör var")},
        {"a link to a folder's name", [&] { symlinkTo(QStringLiteral("terazi/"), path); },
         QStringLiteral("bu adda bir klasör var")},
        {"a link to the name of a folder that is not there", [&] { symlinkTo(QStringLiteral("yok/"), path); },
         QStringLiteral("bağlantının gösterdiği \"%1\" klasörü bulunamadı").arg(dir.filePath(QStringLiteral("yok")))},
        {"a link to a file's name written as a folder's",
         [&] {
             put(dir.filePath(QStringLiteral("ikinci")), "dosya");
             symlinkTo(QStringLiteral("ikinci/"), path);
         },
         QStringLiteral("yoldaki bir ad klasör değil, dosya")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        QString error;
        EXPECT_FALSE(writeFileWhole(path, "yeni", &error));
        EXPECT_EQ(error, QStringLiteral("\"%1\" dosyası kaydedilemedi: %2.").arg(path, c.cause));
        QFile::remove(path);
        QFile::remove(dir.filePath(QStringLiteral("ikinci")));
        EXPECT_EQ(others(dir.path(), {QStringLiteral("terazi")}), QStringList());
        EXPECT_EQ(others(dir.filePath(QStringLiteral("terazi")), {}), QStringList());
    }

    // The file at the end of the link is the one whose permission counts.
    const QString file = dir.filePath(QStringLiteral("terazi/TERAZI.TXT"));
    put(file, "eski");
    symlinkTo(QStringLiteral("terazi/TERAZI.TXT"), path);
    QString error;
    {
        const test::ReadOnlyPath locked(file);
        EXPECT_FALSE(writeFileWhole(path, "yeni", &error));
    }
    EXPECT_EQ(error, QStringLiteral("\"%1\" dosyası kaydedilemedi: dosyanın yazma izni yok.").arg(path));
    EXPECT_EQ(contentOf(file), QByteArray("eski"));
    EXPECT_EQ(linkText(path), QStringLiteral("terazi/TERAZI.TXT"));
    EXPECT_EQ(others(dir.filePath(QStringLiteral("terazi")), {QStringLiteral("TERAZI.TXT")}), QStringList());
}

TEST(FileWriter, ADeviceAFifoOrASocketAtTheEndOfTheNameIsRefusedAndLeftAsItWas)
{
    enum class Where {
        Directly,
        ThroughALink,
        BetweenTheTwoSteps, // put there after prepare(), before put()
    };
    struct Case
    {
        const char* what;
        NodeKind kind;
        Where where;
    };
    const Case cases[] = {
        {"a FIFO", NodeKind::Fifo, Where::Directly},
        {"a FIFO through a link", NodeKind::Fifo, Where::ThroughALink},
        {"a FIFO between the two steps", NodeKind::Fifo, Where::BetweenTheTwoSteps},
        {"a socket", NodeKind::Socket, Where::Directly},
        {"a socket through a link", NodeKind::Socket, Where::ThroughALink},
        {"a socket between the two steps", NodeKind::Socket, Where::BetweenTheTwoSteps},
        {"a device", NodeKind::NullDevice, Where::Directly},
        {"a device through a link", NodeKind::NullDevice, Where::ThroughALink},
        {"a device between the two steps", NodeKind::NullDevice, Where::BetweenTheTwoSteps},
    };
    bool devicesSkipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("terazi"));
        const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
        const QString node = c.where == Where::ThroughALink ? dir.filePath(QStringLiteral("terazi/TERAZI.TXT")) : path;
        PreparedFile prepared;
        if (c.where == Where::BetweenTheTwoSteps) {
            put(path, "eski");
            ASSERT_TRUE(prepared.prepare(path, "yeni"));
            ASSERT_TRUE(QFile::remove(path));
        }
        if (!makeNode(c.kind, node)) {
            ASSERT_TRUE(isDevice(c.kind)) << std::strerror(errno);
            devicesSkipped = true;
            continue;
        }
        if (c.where == Where::ThroughALink)
            symlinkTo(QStringLiteral("terazi/TERAZI.TXT"), path);
        const std::optional<Node> before = nodeAt(node);
        const auto folderBefore = changedAt(QFileInfo(node).absolutePath());

        QString error;
        EXPECT_FALSE(c.where == Where::BetweenTheTwoSteps ? prepared.put(&error)
                                                          : writeFileWhole(path, "yeni", &error));
        const QString kind = c.kind == NodeKind::Fifo     ? QStringLiteral("bir adlandırılmış borunun (FIFO)")
                             : c.kind == NodeKind::Socket ? QStringLiteral("bir soketin")
                                                          : QStringLiteral("bir aygıtın");
        EXPECT_EQ(error,
                  QStringLiteral("\"%1\" dosyası kaydedilemedi: bu ad bir dosyanın değil, %2 adı.").arg(path, kind));
        EXPECT_EQ(nodeAt(node), before);
        // Refused before anything was written: no temporary was even made beside it.
        if (c.where != Where::BetweenTheTwoSteps) {
            EXPECT_EQ(changedAt(QFileInfo(node).absolutePath()), folderBefore);
        }
        if (c.where == Where::ThroughALink) {
            EXPECT_EQ(linkText(path), QStringLiteral("terazi/TERAZI.TXT"));
        }
        EXPECT_TRUE(prepared.temporaryPath().isEmpty());
        EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT"), QStringLiteral("terazi")}), QStringList());
        EXPECT_EQ(others(dir.filePath(QStringLiteral("terazi")), {QStringLiteral("TERAZI.TXT")}), QStringList());
    }
    if (devicesSkipped)
        GTEST_SKIP() << "the device rows: this process may not make device nodes";
}

TEST(FileWriter, AHardLinkedNameGetsTheNewFileAndTheOtherNameKeepsTheOld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    const QString other = dir.filePath(QStringLiteral("yedek.txt"));
    put(path, "eski");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    QString error;
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    EXPECT_EQ(contentOf(other), QByteArray("eski"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

TEST(FileWriter, LeftoversOfAKilledWriteGoAtTheNextWriteOfTheSameFileAndNothingElseDoes)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("terazi"));
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    const QString mark = PreparedFile::temporaryMark();
    // Regular files of the writer's own name form that no writer holds.
    const QStringList leftovers = {
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0123456789abcdef"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0000000000000000"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("ffffffffffffffff"),
    };
    const QStringList kept = {
        // A user's own files beside the file.
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("notes"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("yedek"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("eski"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("eski.bak"),
        QStringLiteral("TERAZI.TXT") + mark,
        // Near misses of the form.
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0123456789ABCDEF"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0123456789abcde"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0123456789abcdef0"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0123456789abcdeg"),
        // The old form, a base-36 number: such leftovers stay.
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("1a2b3c"),
        // Other targets'.
        QStringLiteral("XTERAZI.TXT") + mark + QStringLiteral("0123456789abcdef"),
        QStringLiteral("System.ini") + mark + QStringLiteral("0123456789abcdef"),
        QStringLiteral("terazi.txt") + mark + QStringLiteral("0123456789abcdef"),
    };
    for (const QString& name : leftovers + kept)
        put(dir.filePath(name), "yarım");
    const QString folderLike = temporaryOf(QStringLiteral("TERAZI.TXT"), "d1d1d1d1d1d1d1d1");
    const QString linkLike = temporaryOf(QStringLiteral("TERAZI.TXT"), "b2b2b2b2b2b2b2b2");
    const QString fifoLike = temporaryOf(QStringLiteral("TERAZI.TXT"), "f3f3f3f3f3f3f3f3");
    ASSERT_TRUE(QDir(dir.path()).mkdir(folderLike));
    symlinkTo(QStringLiteral("eski.txt"), dir.filePath(linkLike));
    ASSERT_TRUE(makeNode(NodeKind::Fifo, dir.filePath(fifoLike)));
    put(dir.filePath(QStringLiteral("eski.txt")), "eski");
    // The temporary of a live writer (another process, or this one): its lock is held.
    const QString live = temporaryOf(QStringLiteral("TERAZI.TXT"), "a4a4a4a4a4a4a4a4");
    put(dir.filePath(live), "yarım");
    const int holder = ::open(QFile::encodeName(dir.filePath(live)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    QString error;
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    ::close(holder);
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    QStringList expected = kept;
    expected << folderLike << linkLike << fifoLike << live << QStringLiteral("eski.txt") << QStringLiteral("terazi");
    expected.sort();
    QStringList left = others(dir.path(), {QStringLiteral("TERAZI.TXT")});
    left.sort();
    EXPECT_EQ(left, expected) << left.join(u' ').toStdString();
    for (const QString& name : kept)
        EXPECT_EQ(contentOf(dir.filePath(name)), QByteArray("yarım")) << name.toStdString();
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("eski.txt"))), QByteArray("eski"));
    EXPECT_EQ(linkText(dir.filePath(linkLike)), QStringLiteral("eski.txt"));

    // Its writer gone, the live one is a leftover too.
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(live)));

    // Through a link, the leftovers beside the file it points to are the ones that go.
    const QString file = dir.filePath(QStringLiteral("terazi/TERAZI.TXT"));
    const QString behind = temporaryOf(file);
    put(behind, "yarım");
    const QString link = dir.filePath(QStringLiteral("bag.txt"));
    symlinkTo(QStringLiteral("terazi/TERAZI.TXT"), link);
    ASSERT_TRUE(writeFileWhole(link, "bağlı", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("bağlı"));
    EXPECT_FALSE(QFileInfo::exists(behind));
}

TEST(FileWriter, AnotherProcesssTemporaryStaysWhileItWritesAndGoesOnceItIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    put(path, "eski");
    QProcess writer;
    writer.start(QStringLiteral(KARVEN_FILE_WRITER_HELPER), {QStringLiteral("hold"), path});
    ASSERT_TRUE(writer.waitForStarted());
    while (!writer.canReadLine() && writer.waitForReadyRead(60000)) {
    }
    const QString temporary = QFile::decodeName(writer.readLine().trimmed());
    ASSERT_TRUE(
        QRegularExpression(QStringLiteral("/TERAZI\\.TXT\\.yaziliyor-[0-9a-f]{16}$")).match(temporary).hasMatch())
        << temporary.toStdString();
    EXPECT_EQ(contentOf(temporary), QByteArray("yarım"));

    QString error;
    ASSERT_TRUE(writeFileWhole(path, "arada", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(temporary), QByteArray("yarım"));

    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_TRUE(QFileInfo::exists(temporary));
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList());
}

TEST(FileWriter, TwoProcessesWritingOneFileBothSucceedAndTheFileIsAlwaysOneWholeContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    constexpr qsizetype size = 64 * 1024; // as the helper writes
    const auto whole = [&](const QByteArray& bytes) {
        return bytes == QByteArray(size, 'a') || bytes == QByteArray(size, 'b');
    };
    std::array<QProcess, 2> writers;
    for (std::size_t i = 0; i < writers.size(); ++i) {
        writers[i].setProcessChannelMode(QProcess::MergedChannels);
        writers[i].start(QStringLiteral(KARVEN_FILE_WRITER_HELPER),
                         {QStringLiteral("write"), path, QString(QLatin1Char(char('a' + i))), QStringLiteral("100")});
        ASSERT_TRUE(writers[i].waitForStarted());
    }
    // Read beside them as the scale program would, until both are done (or clearly hung).
    QDeadlineTimer deadline(std::chrono::minutes(2));
    int torn = 0;
    while (!deadline.hasExpired() &&
           (writers[0].state() != QProcess::NotRunning || writers[1].state() != QProcess::NotRunning)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && !whole(file.readAll()))
            ++torn;
        for (QProcess& writer : writers)
            writer.waitForFinished(5);
    }
    for (QProcess& writer : writers) {
        if (writer.state() != QProcess::NotRunning) {
            writer.kill();
            writer.waitForFinished();
            ADD_FAILURE() << "a writer did not finish in time";
            continue;
        }
        EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAll().toStdString();
    }
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(whole(contentOf(path)));
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList());
}

TEST(FileWriter, ATemporaryThisProcessStillHoldsIsNoLeftover)
{
    // As a button picture change does: the old picture kept aside while its replacement waits.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buton12.jpg"));
    put(path, "eski");
    PreparedFile replacement;
    ASSERT_TRUE(replacement.prepare(path, "yeni"));
    PreparedFile kept;
    ASSERT_TRUE(kept.prepare(path, "eski"));
    ASSERT_TRUE(writeFileWhole(path, "arada"));
    EXPECT_EQ(contentOf(replacement.temporaryPath()), QByteArray("yeni"));
    EXPECT_EQ(contentOf(kept.temporaryPath()), QByteArray("eski"));

    // Moved into another object, it is still held.
    PreparedFile moved(std::move(replacement));
    ASSERT_TRUE(writeFileWhole(path, "arada"));
    QString error;
    ASSERT_TRUE(moved.put(&error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    ASSERT_TRUE(kept.put(&error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("eski"));
    EXPECT_EQ(others(dir.path(), {QStringLiteral("buton12.jpg")}), QStringList());
}

// Plays a file system whose locks fail, for as long as it lives: every lock the writer and its cleaner take
// goes through answer (fd, operation; -1 with errno set refuses, anything else is passed to flock).
class LockRoute
{
public:
    explicit LockRoute(std::function<int(int, int)> answer) { setFileLockForTests(std::move(answer)); }
    ~LockRoute() { setFileLockForTests({}); }
};

int refuseWith(int errorNumber)
{
    errno = errorNumber;
    return -1;
}

TEST(FileWriter, WhereTheFileSystemHasNoLocksTheWriteGoesOnAndLeavesOneFile)
{
    for (const int cause : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
        put(path, "eski");
        // A killed write's leftover: without locks nothing tells it from a live one, so it stays.
        const QString leftover = dir.filePath(temporaryOf(QStringLiteral("TERAZI.TXT")));
        put(leftover, "yarım");
        int locks = 0;
        const LockRoute noLocks([&](int, int) {
            ++locks;
            return refuseWith(cause);
        });
        QString error;
        ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
        EXPECT_EQ(contentOf(path), QByteArray("yeni"));
        EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList{QFileInfo(leftover).fileName()});
        EXPECT_EQ(contentOf(leftover), QByteArray("yarım"));
        EXPECT_EQ(locks, 2) << "one probe of the leftover, one lock of the temporary";
    }
}

TEST(FileWriter, ATemporaryWhoseLockAnotherHoldsGoesAtOnceAndAnotherNameIsTried)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    int refused = 0;
    const LockRoute busy([&](int fd, int operation) {
        if (refused < 3) {
            ++refused;
            return refuseWith(EWOULDBLOCK);
        }
        return ::flock(fd, operation);
    });
    QString error;
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList());

    // Held for ever: the write fails, and leaves none of the names it tried.
    const LockRoute heldForEver([](int, int) { return refuseWith(EWOULDBLOCK); });
    EXPECT_FALSE(writeFileWhole(path, "sonra", &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("dosyası kaydedilemedi: dosya kullanımda."))) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList());
}

TEST(FileWriter, TheCleanerProbesWithALockAReadOnlyDescriptorMayTake)
{
    // Where flock is played with byte-range locks (NFS), a descriptor opened for reading may not take an
    // exclusive lock.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TERAZI.TXT"));
    const QString leftover = dir.filePath(temporaryOf(QStringLiteral("TERAZI.TXT")));
    put(leftover, "yarım");
    const LockRoute byteRanges([](int fd, int operation) {
        if ((operation & LOCK_EX) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
            return refuseWith(EBADF);
        return ::flock(fd, operation);
    });
    QString error;
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    EXPECT_EQ(others(dir.path(), {QStringLiteral("TERAZI.TXT")}), QStringList());

    // A live writer's exclusive lock still keeps its temporary from the probe.
    const QString live = dir.filePath(temporaryOf(QStringLiteral("TERAZI.TXT"), "a4a4a4a4a4a4a4a4"));
    put(live, "yarım");
    const int holder = ::open(QFile::encodeName(live).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ASSERT_TRUE(writeFileWhole(path, "arada", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(live), QByteArray("yarım"));
    ::close(holder);
}

class ShopDatabaseGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkdir(QStringLiteral("dukkan"));
        m_database = m_dir.filePath(QStringLiteral("dukkan/veritabani.db"));
        put(m_database, "SQLite format 3");
        put(m_database + QStringLiteral("-wal"), "wal");
        setShopDatabasePath(m_database);
    }
    void TearDown() override { setShopDatabasePath(QString()); }

    // The database in use opened as veritabani.db, a link to data/real.db (with its -wal); the real path.
    QString openThroughALink()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        const QString real = m_dir.filePath(QStringLiteral("data/real.db"));
        put(real, "SQLite format 3");
        put(real + QStringLiteral("-wal"), "wal");
        const QString database = m_dir.filePath(QStringLiteral("veritabani.db"));
        symlinkTo(QStringLiteral("data/real.db"), database);
        setShopDatabasePath(database);
        return real;
    }

    QTemporaryDir m_dir;
    QString m_database;
};

TEST_F(ShopDatabaseGuard, TheDatabaseAndItsCompanionsAreKnownByAnyNameAndNothingElseIs)
{
    const QString link = m_dir.filePath(QStringLiteral("kisayol"));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("dukkan")), link));
    const QString hardLink = m_dir.filePath(QStringLiteral("kopya.db"));
    ASSERT_EQ(::link(QFile::encodeName(m_database).constData(), QFile::encodeName(hardLink).constData()), 0);
    put(m_dir.filePath(QStringLiteral("dukkan/resim.png")), "png");
    put(m_dir.filePath(QStringLiteral("dukkan/eski.db")), "başka");

    const struct
    {
        QString path;
        bool refused;
    } cases[] = {
        {m_database, true},
        {m_dir.filePath(QStringLiteral("dukkan/./veritabani.db-wal")), true},
        {m_dir.filePath(QStringLiteral("dukkan/veritabani.db-shm")), true}, // not there (yet)
        {m_dir.filePath(QStringLiteral("dukkan/veritabani.db-journal")), true},
        {link + QStringLiteral("/veritabani.db"), true},
        {link + QStringLiteral("/veritabani.db-wal"), true},
        {hardLink, true},
        {m_dir.filePath(QStringLiteral("dukkan/resim.png")), false},
        {m_dir.filePath(QStringLiteral("dukkan/eski.db")), false},
        {m_dir.filePath(QStringLiteral("dukkan/veritabani.db.lock")), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(isShopDatabaseFile(c.path), c.refused);
        QString error;
        EXPECT_EQ(refuseShopDatabaseFile(c.path, &error), !c.refused);
        if (c.refused) {
            EXPECT_EQ(error, QStringLiteral("\"%1\" programın kullandığı veritabanının dosyasıdır; bu dosya açılamaz "
                                            "ya da üzerine yazılamaz. Lütfen başka bir dosya seçiniz.")
                                 .arg(c.path));
        }
    }
    setShopDatabasePath(QString());
    EXPECT_FALSE(isShopDatabaseFile(m_database));
}

TEST_F(ShopDatabaseGuard, NeitherReadersNorTheWriterTouchTheDatabase)
{
    // A picture read of the database gives nothing; saving over it or its log is refused.
    EXPECT_TRUE(readPictureFile(m_database, {}).isNull());
    QString error;
    EXPECT_FALSE(writeFileWhole(m_database, "PDF", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("veritabanının dosyasıdır"))) << error.toStdString();
    EXPECT_FALSE(writeFileWhole(m_database + QStringLiteral("-shm"), "PDF", &error));
    EXPECT_EQ(contentOf(m_database), QByteArray("SQLite format 3"));
    EXPECT_FALSE(QFileInfo::exists(m_database + QStringLiteral("-shm")));

    // The same picture elsewhere is read.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = m_dir.filePath(QStringLiteral("dukkan/resim.png"));
    ASSERT_TRUE(image.save(png));
    EXPECT_FALSE(readPictureFile(png, "png").isNull());
}

TEST_F(ShopDatabaseGuard, NoFileOfTheDatabaseIsReadByAnyName)
{
    const QString link = m_dir.filePath(QStringLiteral("kisayol"));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("dukkan")), link));
    const QString other = m_dir.filePath(QStringLiteral("baska-ad.db"));
    symlinkTo(m_database, other);
    put(m_dir.filePath(QStringLiteral("dukkan/fis.txt")), "fiş");

    for (const QString& path : {m_database, m_database + QStringLiteral("-wal"), other,
                                link + QStringLiteral("/veritabani.db"), link + QStringLiteral("/veritabani.db-wal")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(readFileWhole(path), std::nullopt);
    }
    EXPECT_EQ(readFileWhole(link + QStringLiteral("/fis.txt")), QByteArray("fiş"));
}

TEST_F(ShopDatabaseGuard, ADatabaseOpenedThroughALinkHasItsCompanionsBesideTheLinksTarget)
{
    // SQLite keeps -wal and -shm beside the file the link points to.
    const QString real = openThroughALink();
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const QString path = real + QString::fromLatin1(companion);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(isShopDatabaseFile(path));
        QString error;
        EXPECT_FALSE(writeFileWhole(path, "PDF", &error));
        EXPECT_TRUE(error.contains(QStringLiteral("veritabanının dosyasıdır"))) << error.toStdString();
    }
    EXPECT_EQ(readFileWhole(real + QStringLiteral("-wal")), std::nullopt);
    EXPECT_EQ(contentOf(real + QStringLiteral("-wal")), QByteArray("wal"));
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("-shm")));
    EXPECT_FALSE(isShopDatabaseFile(m_dir.filePath(QStringLiteral("data/real.db.lock"))));
}

TEST_F(ShopDatabaseGuard, TheWriterRefusesALinkThatLeadsToTheDatabasesFiles)
{
    // A link to a companion that is not there yet: only the end of the link shows what it is.
    const QString real = openThroughALink();
    const QString picture = m_dir.filePath(QStringLiteral("resim.png"));
    symlinkTo(QStringLiteral("data/real.db-shm"), picture);
    QString error;
    EXPECT_FALSE(writeFileWhole(picture, "PNG", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("veritabanının dosyasıdır"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("-shm")));
    EXPECT_EQ(
        others(m_dir.filePath(QStringLiteral("data")), {QStringLiteral("real.db"), QStringLiteral("real.db-wal")}),
        QStringList());
}
