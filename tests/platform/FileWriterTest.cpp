#include "platform/FileWriter.h"

#include "platform/PictureFile.h"
#include "platform/ShopDatabaseFiles.h"
#include "support/ReadOnlyPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Files of the folder besides the ones named.
QStringList others(const QString& folder, const QStringList& known)
{
    QStringList all = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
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
        EXPECT_TRUE(QFileInfo(file.temporaryPath()).fileName().startsWith(QStringLiteral("buton12.jpg.yaziliyor-")));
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
    const QStringList leftovers = {
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("1a2b3c"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("0"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("1z141z3"), // the largest suffix there is
    };
    const QStringList kept = {
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("eski.bak"),
        QStringLiteral("TERAZI.TXT") + mark,
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("ABC"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("01"),
        QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("1z141z4"), // past 32 bits
        QStringLiteral("XTERAZI.TXT") + mark + QStringLiteral("abc"),
        QStringLiteral("System.ini") + mark + QStringLiteral("abc"),
        QStringLiteral("terazi.txt") + mark + QStringLiteral("abc"),
    };
    for (const QString& name : leftovers + kept)
        put(dir.filePath(name), "yarım");
    const QString folderLike = QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("d1");
    const QString linkLike = QStringLiteral("TERAZI.TXT") + mark + QStringLiteral("b2");
    ASSERT_TRUE(QDir(dir.path()).mkdir(folderLike));
    symlinkTo(QStringLiteral("eski.txt"), dir.filePath(linkLike));
    put(dir.filePath(QStringLiteral("eski.txt")), "eski");

    QString error;
    ASSERT_TRUE(writeFileWhole(path, "yeni", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("yeni"));
    QStringList expected = kept;
    expected << folderLike << linkLike << QStringLiteral("eski.txt") << QStringLiteral("terazi");
    expected.sort();
    QStringList left = others(dir.path(), {QStringLiteral("TERAZI.TXT")});
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("eski.txt"))), QByteArray("eski"));

    // Through a link, the leftovers beside the file it points to are the ones that go.
    const QString file = dir.filePath(QStringLiteral("terazi/TERAZI.TXT"));
    const QString behind = file + mark + QStringLiteral("k1");
    put(behind, "yarım");
    const QString link = dir.filePath(QStringLiteral("bag.txt"));
    symlinkTo(QStringLiteral("terazi/TERAZI.TXT"), link);
    ASSERT_TRUE(writeFileWhole(link, "bağlı", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(file), QByteArray("bağlı"));
    EXPECT_FALSE(QFileInfo::exists(behind));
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
