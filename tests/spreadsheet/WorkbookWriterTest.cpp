/*
 * Checks that writeWorkbook and writeNewWorkbook produce xlsx files that read back cell for cell,
 * size their columns and keep number cells as short text that reads back exactly, with the same
 * bytes under a decimal-comma locale. Failures must give the system's cause in Turkish, leave an
 * older workbook untouched and leave no leftovers. Other tests cover readWorkbookSheet refusing
 * the shop database, newWorkbookPath naming and folder creation, and the cleanup of what a killed
 * export left. Several tests change process-wide settings (workbook folder, shop database path,
 * file write device, temporary folder, file size limit). Each test resets them before its checks,
 * so a failed check cannot leak them into later tests.
 */
#include "WorkbookFiles.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"
#include "platform/ShopDatabaseFiles.h"
#include "spreadsheet/SpreadsheetOpener.h"
#include "spreadsheet/WorkbookReader.h"
#include "spreadsheet/WorkbookWriter.h"
#include "support/ChildProcesses.h"
#include "support/ReadOnlyPath.h"
#include "support/SessionLocale.h"
#include "support/TemporaryFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>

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
    // The reader's dense rows are padded with empty cells to the widest row, here three columns,
    // so the one-cell title row is compared as three cells.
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
    // Group 2 captures each column's width; the test expects one col element per used column.
    const QRegularExpression column(QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([0-9.]+)\""));
    QList<double> widths;
    for (auto it = column.globalMatch(sheet); it.hasNext();)
        widths << it.next().captured(2).toDouble();
    ASSERT_EQ(widths.size(), 2) << sheet.toStdString();
    // The column holding the long product name must be wider than its character count, while the
    // short "No" column stays narrow.
    EXPECT_GT(widths[1], longName.size());
    EXPECT_LT(widths[0], 12);
}

// A workbook written in a Turkish shop's session (decimal comma) is the one written in "C": the library's own numbers
// (column widths, page margins) and the cells' numbers keep their dot. Only the time it was written differs.
TEST(WorkbookWriter, AWorkbookIsTheSameInATurkishSession)
{
    KARVEN_NEED_TURKISH_SESSION();
    const QList<SheetRow> rows = {
        {SheetCell::text(QStringLiteral("Ürün Adı")), SheetCell::text(QStringLiteral("Fiyat")),
         SheetCell::text(QStringLiteral("Miktar"))},
        {SheetCell::text(QStringLiteral("Çikolatalı Gofret Büyük Boy")), SheetCell::number(u"610.56"),
         SheetCell::number(u"-0.5")},
        {SheetCell::text(QStringLiteral("Su")), SheetCell::number(610.56), SheetCell::number(u"0.0001")},
    };
    QTemporaryDir dir;
    // Writes the rows with the given locale active and returns the file's parts, so the two
    // sessions can be compared part by part.
    const auto written = [&](const char* session) {
        const QString file = dir.filePath(QString::fromLatin1(session) + QStringLiteral(".xlsx"));
        QString error;
        EXPECT_TRUE(test::inSession(session, [&] {
            return writeWorkbook(file, QStringLiteral("Sayfa1"), rows, &error);
        })) << error.toStdString();
        return test::workbookParts(file);
    };
    const auto inC = written("C");
    // Without this check, two writes that both failed would compare as equal empty part lists and
    // pass.
    ASSERT_FALSE(inC.isEmpty());
    test::expectSameParts(written(test::TurkishSession), inC);
}

TEST(WorkbookWriter, AFileThatCannotBeWrittenSaysSo)
{
    QString error;
    // Nothing can be created under /proc, so the write fails, and the message must name the file.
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
    // Two ways the final write can fail: the write device is /dev/full (no space left), or a
    // folder already has the target's name.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "disk full" : "folder in the way");
        const QString target = full ? file : dir.filePath(QStringLiteral("klasor.xlsx"));
        if (full)
            setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
        else
            QDir(dir.path()).mkdir(QStringLiteral("klasor.xlsx"));
        EXPECT_FALSE(
            writeWorkbook(target, QStringLiteral("Sayfa1"), {{SheetCell::text(QStringLiteral("yeni"))}}, &error));
        // Resets the write device straight after the failing write, so the next pass and later
        // tests write to real files.
        setFileWriteDeviceForTests(QString());
        EXPECT_EQ(error, QStringLiteral("Excel dosyası yazılamadı:\n\"%1\" dosyası kaydedilemedi: %2.")
                             .arg(target, full ? QStringLiteral("diskte yer kalmadı")
                                               : QStringLiteral("bu adda bir klasör var")));
    }
    // The first write's workbook must still read back as it was, and only it and the planted
    // folder may remain, with no temporary of the failed writes.
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("klasor.xlsx"), QStringLiteral("urunler.xlsx")}));
}

// A number cell stores the shortest text that reads back as its number, not the library's 16 digits
// ("610.5599999999999"), and one that needs 17 digits reads back as itself; text and yes/no cells stay as they are.
TEST(WorkbookWriter, ANumberIsStoredAsTheShortestTextThatReadsBackAsIt)
{
    // Builds a number cell straight from its text, bypassing SheetCell::number, so the writer
    // alone decides how the value is stored.
    const auto direct = [](const char* text) { return SheetCell{SheetCell::Type::Number, QString::fromLatin1(text)}; };
    // Goes through Currency, so the stored text is whatever that value turns into.
    const auto price = [](const char* text) {
        return SheetCell::number(Currency::fromDecimalText(QString::fromLatin1(text)));
    };
    const struct
    {
        SheetCell cell;
        const char* stored;
    } cases[] = {
        {SheetCell::number(u"610.56"), "610.56"},
        {SheetCell::number(u"0.1"), "0.1"},
        {SheetCell::number(u"123456789.12"), "123456789.12"},
        {SheetCell::number(u"-0.5"), "-0.5"},
        {SheetCell::number(u"8690000000001"), "8690000000001"},
        {SheetCell::number(610.56), "610.56"},
        {direct("1e-7"), "1e-07"},
        {direct("0.30000000000000004"), "0.30000000000000004"},
        {price("610.56"), "610.56"},
        {price("11.4885"), "11.4885"},
        {price("0.0001"), "1e-04"},
        {price("0.001"), "0.001"},
        {price("19.99"), "19.99"},
        {price("-1234567890.99"), "-1234567890.99"},
        {price("12345678901.2345"), "12345678901.2345"},
    };
    QList<SheetRow> rows;
    // Column A holds the case's number, B a text that looks like the library's 16-digit form, and
    // C a yes/no cell, to show that only A is reformatted.
    for (const auto& c : cases)
        rows << SheetRow{c.cell, SheetCell::text(QStringLiteral("610.5599999999999")),
                         SheetCell{SheetCell::Type::Boolean, QStringLiteral("1")}};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sayilar.xlsx"));
    QString error;
    ASSERT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"), rows, &error)) << error.toStdString();

    const QByteArray sheet = test::readZipPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    QHash<QString, QString> stored;
    // Matches only cells with a plain value; inline strings carry an is element and are left out.
    // The captures are the reference, the attributes and the stored text.
    const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>"));
    for (const QRegularExpressionMatch& m : cell.globalMatch(QString::fromUtf8(sheet)))
        stored.insert(m.captured(1), m.captured(2) + u'|' + m.captured(3));
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.cell.value.toStdString());
        const QString text = stored.value(QStringLiteral("A%1").arg(i + 1));
        // Attributes must be empty (a number cell has no t attribute), and the value must be
        // exactly the expected shortest text.
        EXPECT_EQ(text.toStdString(), '|' + std::string(c.stored));
        const QByteArray digits = text.mid(1).toLatin1();
        double read = 0;
        // Parses the stored text back and requires the very same double, so a shorter text that
        // rounds to a different value fails.
        std::from_chars(digits.constData(), digits.constData() + digits.size(), read);
        EXPECT_EQ(read, c.cell.value.toDouble());
        // Texts are written inline, row by row, and left as they are.
        EXPECT_TRUE(sheet.contains(
            QStringLiteral("<c r=\"B%1\" t=\"inlineStr\"><is><t>610.5599999999999</t></is></c>").arg(i + 1).toUtf8()));
        EXPECT_EQ(stored.value(QStringLiteral("C%1").arg(i + 1)), QStringLiteral(" t=\"b\"|1"));
    }
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows().first().first(), SheetCell::number(u"610.56"));
    EXPECT_EQ(read.sheet.denseRows().first().at(1), SheetCell::text(QStringLiteral("610.5599999999999")));
}

// The sheet's XML is rewritten as it is copied, piece by piece: a cell whose "<c " the end of a piece cuts, at each
// place, still gets its shortest number. The first row's numbers, one to fifteen digits long, move the cells after
// them so that the cut falls where it is wanted; the widths of the columns stay the same (a longer text ends them).
TEST(WorkbookWriter, ACellCutByTheEndOfAPieceStillGetsItsShortestNumber)
{
    // The cases place a cell's start at or just before this boundary.
    constexpr qsizetype Piece = 256 * 1024; // what the copy reads of the sheet at once
    constexpr int Columns = 8;
    constexpr int Rows = 1000;
    // Row 1 holds one number of nines per column (1 to 15 digits). Rows 2 to 999 hold 610.56 in
    // each column, and the last row's text is longer than any number, so the column widths do not
    // change as the first row's numbers grow.
    const auto rowsShifted = [&](const QList<int>& digits) {
        QList<SheetRow> rows;
        SheetRow first;
        for (const int d : digits)
            first << SheetCell::number(QString(d, QLatin1Char('9')));
        rows << first;
        for (int r = 1; r < Rows - 1; ++r)
            rows << SheetRow(Columns, SheetCell::number(u"610.56"));
        rows << SheetRow(Columns, SheetCell::text(QStringLiteral("sütunun en uzun yazısı")));
        return rows;
    };
    char library[32];
    // The library prints 610.56 as "610.5599999999999", 17 characters against 6, so each shortened
    // cell is 11 bytes shorter in the file than in the library's XML.
    const qsizetype longer = std::snprintf(library, sizeof library, "%.16G", 610.56) - qsizetype(6);
    ASSERT_EQ(longer, 11) << library;
    QTemporaryDir dir;
    // Where each cell of the rows after the first began in the XML the library wrote: that of the written file, plus
    // what the numbers before it lost.
    const auto writtenCells = [&](const QList<int>& digits, qsizetype* shortened) {
        const QString file = dir.filePath(QStringLiteral("parcalar.xlsx"));
        QString error;
        EXPECT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"), rowsShifted(digits), &error)) << error.toStdString();
        const QByteArray sheet = test::readZipPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        QHash<QByteArray, qsizetype> starts;
        qsizetype before = 0;
        *shortened = 0;
        for (qsizetype at = sheet.indexOf("<c "); at >= 0; at = sheet.indexOf("<c ", at + 1)) {
            // Skips the six bytes of `<c r="` to reach the cell reference, such as "B17".
            const qsizetype reference = at + 6;
            const QByteArray name = sheet.mid(reference, sheet.indexOf('"', reference) - reference);
            // Drops the one column letter (there are only eight columns, A to H) and keeps rows 2
            // and later.
            if (name.mid(1).toInt() > 1)
                starts.insert(name, at + before * longer);
            const qsizetype end = sheet.indexOf("</c>", at);
            if (sheet.mid(at, end - at).endsWith("<v>610.56</v>")) {
                ++before;
                ++*shortened;
            }
        }
        return starts;
    };
    qsizetype shortened = 0;
    const QHash<QByteArray, qsizetype> unshifted = writtenCells(QList<int>(Columns, 1), &shortened);
    // All 8 × 998 cells of 610.56 must be shortened, or the offset arithmetic above would not
    // hold.
    ASSERT_EQ(shortened, qsizetype(Columns) * (Rows - 2));
    // Places a cell's start so that 0, 1, 2 or 3 bytes of its "<c " lie before the boundary. With
    // 0 the cell begins exactly at the boundary, and with 3 the whole "<c " is in the first piece.
    for (const qsizetype inFirstPiece : {0, 1, 2, 3}) {
        SCOPED_TRACE(inFirstPiece);
        const qsizetype cut = Piece - inFirstPiece;
        QByteArray target;
        // Picks the cell that starts last at or before the cut, so that moving it forward lands it
        // exactly on the cut.
        for (auto it = unshifted.cbegin(); it != unshifted.cend(); ++it) {
            if (it.value() <= cut && (target.isEmpty() || it.value() > unshifted.value(target)))
                target = it.key();
        }
        qsizetype shift = cut - unshifted.value(target);
        // Each first-row number can grow from 1 to 15 nines, 14 bytes per column, so at most 8 ×
        // 14 = 112 bytes of shift are available.
        ASSERT_LE(shift, Columns * 14) << target.constData();
        QList<int> digits;
        // Spreads the shift greedily: a shift of 20 gives digits 15, 7, 1, 1, 1, 1, 1, 1. Nines
        // are printed the same by the library, so the shift is the same in its XML.
        for (int c = 0; c < Columns; ++c) {
            const qsizetype more = std::min<qsizetype>(14, shift);
            digits << int(1 + more);
            shift -= more;
        }
        const QHash<QByteArray, qsizetype> shifted = writtenCells(digits, &shortened);
        // The chosen cell now starts at the cut in the library's XML, and every 610.56 cell,
        // including the cut one, must still be shortened.
        ASSERT_EQ(shifted.value(target), cut) << target.constData();
        EXPECT_EQ(shortened, qsizetype(Columns) * (Rows - 2)) << "a number cell kept the library's digits";
    }
}

// Files written while this object lives stop at limit bytes: a write past it fails with EFBIG, as one on a full disk
// fails with ENOSPC, without the signal that would end the process.
class FileSizeLimit
{
public:
    // Ignores SIGXFSZ first, keeping the old handler, so that crossing the limit makes the write
    // fail instead of ending the process. Only the soft limit is lowered and the hard limit is
    // kept, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t limit) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit lower = m_before;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        // Restores the limit before the signal handler, the reverse of the constructor, so the
        // signal is still ignored while the old limit is put back.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    // Copying is deleted so that only one object restores the limit and handler.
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
        // The scratch copy goes to its own temporary folder, so the message can name it and both
        // folders can be checked for leftovers.
        const test::TemporaryFolderOverride pointed(temporary.path());
        // 1000 bytes is too small for the scratch workbook, so the write fails with EFBIG while
        // the limit is in force.
        const FileSizeLimit limit(1000);
        written = writeWorkbook(file, QStringLiteral("Sayfa1"), {{SheetCell::text(QStringLiteral("a"))}}, &error);
    }
    EXPECT_FALSE(written);
    // The message names the target, then the temporary folder and the system's cause ("file too
    // big for this disk") in Turkish.
    EXPECT_EQ(error, QStringLiteral("Excel dosyası oluşturulamadı:\n%1\nGeçici klasöre (%2) yazılamadı: dosya bu disk "
                                    "için çok büyük.")
                         .arg(file, temporary.path()));
    // The failed write may leave nothing in the target folder or in the temporary folder.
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
    // Gives the file the SQLite header, so it looks like a real shop database.
    file.write("SQLite format 3");
    file.close();
    setShopDatabasePath(database);
    // Asks for the database's "-wal" companion file, and the reader must refuse it as belonging to
    // the database. The path is reset before the checks so a failed check cannot leave it set.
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
    // The "excel" subfolder does not exist beforehand. Both calls are made before the folder is
    // reset, and they must give different names.
    const QString first = newWorkbookPath(QStringLiteral("Urunler"), &error);
    const QString second = newWorkbookPath(QStringLiteral("Urunler"), &error);
    setWorkbookFolder(QString());
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("Urunler-")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), dir.filePath(QStringLiteral("excel")));
}

// Every name under folder, its folders' contents too, with the size of each file.
QStringList contentsOf(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        found << QDir(folder).relativeFilePath(info.filePath()) +
                     (info.isDir() ? QStringLiteral("/") : QStringLiteral(" %1").arg(info.size()));
    }
    found.sort();
    return found;
}

// An export killed while it writes (kill -9) leaves only the empty file that holds its workbook's name, and nothing in
// the system's temporary folder besides; the next export removes that file. A running export's name stays, and so do a
// written workbook and every file of another form.
TEST(WorkbookWriter, WhatAKilledExportLeftGoesAtTheNextExportAndNothingElseDoes)
{
    QTemporaryDir temporary;
    const test::TemporaryFolderOverride pointed(temporary.path());
    const QString folder = QDir(temporary.path()).filePath(QStringLiteral("KARVEN"));
    const QRegularExpression emptyName(QStringLiteral("^KARVEN/Urunler-[A-Za-z0-9]{6}\\.xlsx 0$"));
    const QList<SheetRow> rows = {{SheetCell::text(QStringLiteral("a"))}};
    for (const char* phase : {"rows", "close"}) {
        SCOPED_TRACE(phase);
        QProcess exporter;
        // The helper process exports with the phase as its argument, and it prints "yaziliyor"
        // once it is in the middle of writing.
        exporter.start(QStringLiteral(KARVEN_EXPORT_HELPER), {QString::fromLatin1(phase)});
        ASSERT_TRUE(exporter.waitForStarted());
        // Waits until a whole line has arrived, up to 60 seconds per wait, so the helper is known
        // to be mid-write before it is killed.
        while (!exporter.canReadLine() && exporter.waitForReadyRead(60000)) {
        }
        ASSERT_EQ(exporter.readLine().trimmed(), QByteArray("yaziliyor")) << exporter.readAllStandardError().data();
        // The running export's name stays while another export is written.
        QString error;
        const QString written = writeNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), rows, &error);
        ASSERT_FALSE(written.isEmpty()) << error.toStdString();
        QStringList names = contentsOf(temporary.path());
        // Expected entries: the KARVEN folder, this test's finished workbook, and the helper's
        // empty name file.
        ASSERT_EQ(names.size(), 3) << names.join(u'|').toStdString();
        names.removeAll(QStringLiteral("KARVEN/"));
        names.removeAll(
            QStringLiteral("KARVEN/%1 %2").arg(QFileInfo(written).fileName()).arg(QFileInfo(written).size()));
        ASSERT_EQ(names.size(), 1);
        // What remains after removing the folder and this test's workbook must be the helper's
        // name: six letters or digits and a size of 0.
        EXPECT_TRUE(emptyName.match(names.first()).hasMatch()) << names.first().toStdString();

        exporter.kill();
        ASSERT_TRUE(exporter.waitForFinished(60000));
        // Nothing but that empty file is left, no scratch copy or folder.
        EXPECT_EQ(contentsOf(temporary.path()).size(), 3) << contentsOf(temporary.path()).join(u'|').toStdString();

        const QString next = writeNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), rows, &error);
        ASSERT_FALSE(next.isEmpty()) << error.toStdString();
        // The next export removed the killed export's empty name file.
        EXPECT_FALSE(QFileInfo::exists(QDir(temporary.path()).filePath(names.first().section(u' ', 0, 0))));
        EXPECT_TRUE(QFileInfo(written).size() > 0);
        QFile::remove(written);
        QFile::remove(next);
        // Once both workbooks are removed, only the KARVEN folder is left.
        EXPECT_EQ(contentsOf(temporary.path()), QStringList{QStringLiteral("KARVEN/")});
    }
    // The killed helpers must have been reaped, with no child process left behind.
    EXPECT_TRUE(test::childProcesses().isEmpty());

    // Leftovers planted as a killed export leaves them (the name's empty file, the file writer's temporary of it)
    // go; a written workbook, an empty file of another form and the spreadsheet program's lock file stay.
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    };
    // The planted names that must go are two empty files named like an export's name (ending in
    // six characters and ".xlsx"), whatever comes before the dash, and the file writer's
    // temporary, which ends in 16 hex digits.
    const QStringList gone = {QStringLiteral("Urunler-Ab3dE9.xlsx"), QStringLiteral("KaydedilmeyenUrunler-000000.xlsx"),
                              QStringLiteral("Urunler-Ab3dE9.xlsx.yaziliyor-0123456789abcdef")};
    // These differ from a leftover in one way each: content, a missing dash and six characters, a
    // five-character code, another suffix, the lock file, the ".xls" form, or a temporary suffix
    // that is not hex.
    const QStringList kept = {QStringLiteral("Urunler-yazili.xlsx"),
                              QStringLiteral("notlar.xlsx"),
                              QStringLiteral("Urunler-Ab3dE.xlsx"),
                              QStringLiteral("Urunler-Ab3dE9.xlsx.yedek"),
                              QStringLiteral(".~lock.Urunler-yazili.xlsx#"),
                              QStringLiteral("Urunler-Ab3dE9.xls"),
                              QStringLiteral("Urunler-Ab3dE9.xlsx.yaziliyor-notlar")};
    for (const QString& name : gone)
        put(name, name.contains(u'~') || name.contains(QStringLiteral("yaziliyor")) ? "yarım" : "");
    for (const QString& name : kept)
        put(name, name == QStringLiteral("Urunler-yazili.xlsx") ? "PK yazılmış kitap" : "");
    // A folder and a symlink with export-like names must both stay.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Urunler-Dir001.xlsx")));
    ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("notlar.xlsx")),
                            QDir(folder).filePath(QStringLiteral("Urunler-Lnk001.xlsx"))));
    QString error;
    const QString next = writeNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), rows, &error);
    ASSERT_FALSE(next.isEmpty()) << error.toStdString();
    QStringList expected = kept;
    expected << QStringLiteral("Urunler-Dir001.xlsx") << QStringLiteral("Urunler-Lnk001.xlsx")
             << QFileInfo(next).fileName();
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              expected);
}

TEST(WorkbookWriter, ANewWorkbookInAReadOnlyFolderSaysWhyInTurkish)
{
    QTemporaryDir dir;
    setWorkbookFolder(dir.path());
    QString error;
    QString path;
    {
        // The folder is read-only only within this scope. The workbook folder is reset right
        // after, before the checks.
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
        // For each case, the folder to be made and the Turkish cause expected after the quoted
        // folder in the message.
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
            // Keeps "salt-okunur" read-only during each call, so creating folders below it fails
            // with a permission error.
            const test::ReadOnlyPath readOnly(dir.filePath(QStringLiteral("salt-okunur")));
            path = newWorkbookPath(QStringLiteral("Urunler"), &error);
        }
        setWorkbookFolder(QString());
        EXPECT_TRUE(path.isEmpty());
        // The message quotes the folder with quotedPath and then gives the system's cause.
        EXPECT_EQ(error, QStringLiteral("Excel dosyası için klasör oluşturulamadı:\n%1\n%2")
                             .arg(quotedPath(c.folder), QString::fromUtf8(c.cause)));
        // The 30-level folder must be shortened in the message, so that the whole message stays
        // under 250 characters.
        EXPECT_LT(error.size(), 250);
    }
    // No call may have created anything inside the read-only folder.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("salt-okunur"))).isEmpty());
}

} // namespace
} // namespace karven
