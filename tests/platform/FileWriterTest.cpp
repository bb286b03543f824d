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

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// A symbolic link at link that holds the text target, as a user would make it with "ln -s".
void symlinkTo(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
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
    struct Case
    {
        const char* what;
        std::function<void(const QString& folder)> arrange;
        const char* target; // relative to the folder
        const char* cause;
    };
    const Case cases[] = {
        {"a full disk", {}, "TERAZI.TXT", "diskte yer kalmadı"},
        {"a folder in the way", [](const QString& folder) { QDir(folder).mkpath(QStringLiteral("TERAZI.TXT")); },
         "TERAZI.TXT", "bu adda bir klasör var"},
        {"a missing folder", {}, "yok/TERAZI.TXT", "klasör bulunamadı"},
        {"a file where a folder should be", {}, "eski.txt/TERAZI.TXT", "yoldaki bir ad klasör değil, dosya"},
        {"a read-only folder", {}, "TERAZI.TXT", "bu klasöre ya da dosyaya yazma izniniz yok"},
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
        const bool full = std::string_view(c.what) == "a full disk";
        const bool readOnly = std::string_view(c.what) == "a read-only folder";
        std::optional<DeviceRoute> route;
        if (full)
            route.emplace(QStringLiteral("/dev/full"));
        std::optional<test::ReadOnlyPath> locked;
        if (readOnly)
            locked.emplace(dir.path());

        QString error;
        EXPECT_FALSE(writeFileWhole(target, QByteArray(100000, 'x'), &error));
        locked.reset();
        route.reset();
        EXPECT_EQ(error, QStringLiteral("\"%1\" dosyası kaydedilemedi: %2.").arg(target, QString::fromUtf8(c.cause)));
        if (QFileInfo(target).isFile()) {
            EXPECT_EQ(contentOf(target), QByteArray("eski"));
        }
        EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("eski.txt"))), QByteArray("eski"));
        EXPECT_EQ(others(dir.path(), {QStringLiteral("eski.txt"), QStringLiteral("TERAZI.TXT")}), QStringList());
    }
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
