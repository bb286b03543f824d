#include "WorkbookFiles.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"
#include "spreadsheet/SpreadsheetOpener.h"
#include "spreadsheet/WorkbookReader.h"
#include "spreadsheet/WorkbookWriter.h"
#include "support/ReadOnlyPath.h"
#include "support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace karven {
namespace {

TEST(WorkbookWriter, WhatIsWrittenReadsBackCellForCell)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.xlsx"));
    const QList<SheetRow> rows = {
        {SheetCell::text(QStringLiteral("KARVEN"))},
        {SheetCell::text(QStringLiteral("Ürün No")), SheetCell::text(QStringLiteral("Barkod")),
         SheetCell::text(QStringLiteral("Fiyat"))},
        // Barcodes stay text: leading zeros and long digit runs survive.
        {SheetCell::number(u"7"), SheetCell::text(QStringLiteral("0012345")), SheetCell::number(u"11.4885")},
        {SheetCell::number(u"8"), SheetCell::text(QStringLiteral("86900000000012345")), SheetCell()},
        {SheetCell::number(u"9"), SheetCell(), SheetCell::number(u"-0.5")},
    };
    QString error;
    ASSERT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"), rows, &error)) << error.toStdString();
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    QList<SheetRow> expected = rows;
    expected[0].resize(3);
    EXPECT_EQ(read.sheet.denseRows(), expected);
}

TEST(WorkbookWriter, ColumnsAreWideEnoughForTheirLongestEntry)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("widths.xlsx"));
    const QString longName = QStringLiteral("Çikolatalı Gofret Büyük Boy Ekonomik Paket");
    QString error;
    ASSERT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"),
                              {{SheetCell::text(QStringLiteral("No")), SheetCell::text(QStringLiteral("Ad"))},
                               {SheetCell::number(u"1"), SheetCell::text(longName)}},
                              &error))
        << error.toStdString();
    const QString sheet = QString::fromUtf8(test::readZipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QRegularExpression column(QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([0-9.]+)\""));
    QList<double> widths;
    for (auto it = column.globalMatch(sheet); it.hasNext();)
        widths << it.next().captured(2).toDouble();
    ASSERT_EQ(widths.size(), 2) << sheet.toStdString();
    EXPECT_GT(widths[1], longName.size());
    EXPECT_LT(widths[0], 12);
}

TEST(WorkbookWriter, AFileThatCannotBeWrittenSaysSo)
{
    QString error;
    EXPECT_FALSE(writeWorkbook(QStringLiteral("/proc/karven/yok.xlsx"), QStringLiteral("Sayfa1"),
                               {{SheetCell::text(QStringLiteral("a"))}}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("yok.xlsx"))) << error.toStdString();
}

TEST(WorkbookWriter, AWorkbookThatCannotBeWrittenWholeLeavesTheOldOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("urunler.xlsx"));
    const QList<SheetRow> old = {{SheetCell::text(QStringLiteral("eski"))}};
    QString error;
    ASSERT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"), old, &error)) << error.toStdString();
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "disk full" : "folder in the way");
        const QString target = full ? file : dir.filePath(QStringLiteral("klasor.xlsx"));
        if (full)
            setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
        else
            QDir(dir.path()).mkdir(QStringLiteral("klasor.xlsx"));
        EXPECT_FALSE(
            writeWorkbook(target, QStringLiteral("Sayfa1"), {{SheetCell::text(QStringLiteral("yeni"))}}, &error));
        setFileWriteDeviceForTests(QString());
        EXPECT_EQ(error, QStringLiteral("Excel dosyası yazılamadı:\n\"%1\" dosyası kaydedilemedi: %2.")
                             .arg(target, full ? QStringLiteral("diskte yer kalmadı")
                                               : QStringLiteral("bu adda bir klasör var")));
    }
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("klasor.xlsx"), QStringLiteral("urunler.xlsx")}));
}

// Files written while this object lives stop at limit bytes: a write past it fails with EFBIG, as one on a full disk
// fails with ENOSPC, without the signal that would end the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit lower = m_before;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int);
};

// A scratch copy the system cuts short inside the library gives the system's cause in Turkish, not the library's
// error code, and leaves nothing behind.
TEST(WorkbookWriter, AScratchCopyCutShortGivesTheSystemsCause)
{
    QTemporaryDir dir;
    QTemporaryDir temporary;
    const QString file = dir.filePath(QStringLiteral("kesik.xlsx"));
    QString error;
    bool written = true;
    {
        const test::TemporaryFolderOverride pointed(temporary.path());
        const FileSizeLimit limit(1000);
        written = writeWorkbook(file, QStringLiteral("Sayfa1"), {{SheetCell::text(QStringLiteral("a"))}}, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, QStringLiteral("Excel dosyası oluşturulamadı:\n%1\nGeçici klasöre (%2) yazılamadı: dosya bu disk "
                                    "için çok büyük.")
                         .arg(file, temporary.path()));
    for (const QString& folder : {dir.path(), temporary.path()})
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << folder.toStdString();
}

TEST(WorkbookReader, TheShopDatabaseIsNeverOpenedAsAWorkbook)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("veritabani.db"));
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SQLite format 3");
    file.close();
    setShopDatabasePath(database);
    const WorkbookRead read = readWorkbookSheet(database + QStringLiteral("-wal"), QStringLiteral("Sayfa1"));
    setShopDatabasePath(QString());
    EXPECT_NE(read.status, WorkbookRead::Status::Read);
    EXPECT_TRUE(read.error.contains(QStringLiteral("programın kullandığı veritabanının dosyasıdır")))
        << read.error.toStdString();
}

TEST(WorkbookWriter, NewWorkbookPathsAreUniqueInTheirFolder)
{
    QTemporaryDir dir;
    setWorkbookFolder(dir.filePath(QStringLiteral("excel")));
    QString error;
    const QString first = newWorkbookPath(QStringLiteral("Urunler"), &error);
    const QString second = newWorkbookPath(QStringLiteral("Urunler"), &error);
    setWorkbookFolder(QString());
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("Urunler-")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), dir.filePath(QStringLiteral("excel")));
}

TEST(WorkbookWriter, ANewWorkbookInAReadOnlyFolderSaysWhyInTurkish)
{
    QTemporaryDir dir;
    setWorkbookFolder(dir.path());
    QString error;
    QString path;
    {
        const test::ReadOnlyPath readOnly(dir.path());
        path = newWorkbookPath(QStringLiteral("Urunler"), &error);
    }
    setWorkbookFolder(QString());
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(error, QStringLiteral("Excel dosyası oluşturulamadı:\n%1\nKlasöre yazılamadı: bu klasöre ya da dosyaya "
                                    "yazma izniniz yok.")
                         .arg(dir.path()));
}

// The system's cause, in Turkish, of a workbook folder that cannot be made, at any depth.
TEST(WorkbookWriter, AWorkbookFolderThatCannotBeMadeSaysWhyInTurkish)
{
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("dosya")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("salt-okunur")));
    const struct
    {
        QString folder;
        const char* cause;
    } cases[] = {
        {dir.filePath(QStringLiteral("dosya")), "Yoldaki bir ad klasör değil, dosya."},
        {dir.filePath(QStringLiteral("dosya/excel/kitaplar")), "Yoldaki bir ad klasör değil, dosya."},
        {dir.filePath(QStringLiteral("salt-okunur/excel/kitaplar")), "Bu klasöre ya da dosyaya yazma izniniz yok."},
        // A long folder is named by its end.
        {dir.filePath(QStringLiteral("dosya/") + QStringLiteral("uzun-klasor/").repeated(30) + QStringLiteral("son")),
         "Yoldaki bir ad klasör değil, dosya."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        setWorkbookFolder(c.folder);
        QString error;
        QString path;
        {
            const test::ReadOnlyPath readOnly(dir.filePath(QStringLiteral("salt-okunur")));
            path = newWorkbookPath(QStringLiteral("Urunler"), &error);
        }
        setWorkbookFolder(QString());
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(error, QStringLiteral("Excel dosyası için klasör oluşturulamadı:\n%1\n%2")
                             .arg(quotedPath(c.folder), QString::fromUtf8(c.cause)));
        EXPECT_LT(error.size(), 250);
    }
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("salt-okunur"))).isEmpty());
}

} // namespace
} // namespace karven
