// The structure of an .xls file as the reader takes it: the compound file's directory and sectors, the records of
// the workbook stream, and the formulas of an Excel 5.0/95 list, whose other cells the .xls library reads. Each case
// is a small workbook made record by record (XlsFiles.h).
#include "XlsFiles.h"
#include "support/ChildProcesses.h"
#include "support/SheetCells.h"

#include "spreadsheet/WorkbookReader.h"
#include "spreadsheet/XlsReaderProcess.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace karven {
namespace {

using namespace test::xls;
using Status = WorkbookRead::Status;

const QString Damaged = QStringLiteral("Dosya bozuk ya da bu sürümde okunamıyor.");

using namespace test::cells;

// Rows as text, each cell its kind and value, so that a difference reads in the test's output.
std::string shown(const QList<SheetRow>& rows)
{
    QStringList lines;
    for (const SheetRow& row : rows) {
        QStringList cells;
        for (const SheetCell& cell : row)
            cells << QString::number(int(cell.type)) + u':' + cell.value;
        lines << cells.join(QStringLiteral(" | "));
    }
    return lines.join(u'\n').toStdString();
}

// The sheet read, as the rows expected.
void expectRows(const WorkbookRead& read, const QList<SheetRow>& expected)
{
    ASSERT_EQ(int(read.status), int(WorkbookRead::Status::Read)) << read.error.toStdString();
    EXPECT_EQ(shown(read.sheet.denseRows()), shown(expected));
}

// A price list of one product: its name and its sale price.
QByteArray priceList(const char* name, double price)
{
    return workbookStream({}, label(0, 0, "Ad") + label(0, 1, "Fiyat") + label(1, 0, name) + number(1, 1, price));
}

class XlsFileTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_TRUE(test::childProcesses().isEmpty()) << "a reader was left behind"; }

    QString write(const char* name, const QByteArray& bytes)
    {
        const QString file = QDir::current().absoluteFilePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeFile(file, bytes)) << name;
        return file;
    }

    WorkbookRead read(const char* name, const QByteArray& bytes)
    {
        return readWorkbookSheet(write(name, bytes), QStringLiteral("Sayfa1"));
    }

    void expectDamaged(const char* name, const QByteArray& bytes)
    {
        const QString file = write(name, bytes);
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(int(read.status), int(Status::Unreadable)) << name;
        EXPECT_EQ(read.error.toStdString(), QStringLiteral("Excel dosyası okunamadı:\n%1\n%2")
                                                .arg(QDir::toNativeSeparators(file), Damaged)
                                                .toStdString())
            << name;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << name;
    }
};

// The handmade file itself reads, so that each case below differs from it by its own fault alone.
TEST_F(XlsFileTest, AHandmadeWorkbookReads)
{
    const WorkbookRead list = read("liste.xls", workbookFile(priceList("Çay", 20)));
    expectRows(list, QList<SheetRow>({{T("Ad"), T("Fiyat")}, {T("Çay"), N("20")}}));
}

// A price list with an embedded object whose own "Workbook" stream comes first in the directory, inside the object's
// storage: the list read is the root storage's own stream, the one spreadsheet programs show.
TEST_F(XlsFileTest, TheWorkbookIsTheRootStoragesOwnStream)
{
    // The root's child is entry 3; the object's storage, entry 1, is its left sibling and holds entry 2.
    const QByteArray file = compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 3},
                                          {QStringLiteral("MBD0001"), 1, {}, NoEntry, NoEntry, 2},
                                          {QStringLiteral("Workbook"), 2, priceList("Kahve", 99)},
                                          {QStringLiteral("Workbook"), 2, priceList("Çay", 20), 1}});
    const WorkbookRead list = read("gomulu.xls", file);
    expectRows(list, QList<SheetRow>({{T("Ad"), T("Fiyat")}, {T("Çay"), N("20")}}));
}

// The directory's tree is followed from the root, each entry at most once: a loop among the root's children, or a
// child beyond the directory, is a damaged file (the workbook stream, unreached, was read all the same).
TEST_F(XlsFileTest, ADirectoryTreeThatDoesNotHoldTogetherIsDamaged)
{
    const QByteArray list = priceList("Çay", 20);
    const struct
    {
        const char* name;
        QList<DirectoryEntry> entries;
    } cases[] = {
        {"dongu.xls",
         {{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1},
          {QStringLiteral("A"), 2, "a", NoEntry, 2},
          {QStringLiteral("B"), 2, "b", NoEntry, 1},
          {QStringLiteral("Workbook"), 2, list}}},
        {"disarida.xls",
         {{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1},
          {QStringLiteral("A"), 2, "a", NoEntry, 9},
          {QStringLiteral("Workbook"), 2, list}}},
    };
    for (const auto& c : cases)
        expectDamaged(c.name, compoundFile(c.entries));
}

// Every sector is read only as far as the file goes. A file cut inside the sector of its allocation table, or inside
// the sector that lists the table's further sectors, is damaged: the reader says so and reads no byte past the file
// (an over-read stops a reader built with AddressSanitizer; in any build it read such a file as whole).
TEST_F(XlsFileTest, AFileCutInsideItsAllocationTableIsDamagedAndReadNoFurther)
{
    // The table's one sector last, cut after 100 of its 512 bytes: the entries the streams need are all there.
    const QByteArray tableLast = workbookFile(priceList("Çay", 20), {9, true});
    // The header names 110 sectors of the table, the last one in a further sector: the file's last, cut after 100
    // bytes, whose first entry names sector 0 again (the padding stream's zeros).
    QByteArray further = compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1},
                                       {QStringLiteral("Workbook"), 2, priceList("Çay", 20), 2},
                                       {QStringLiteral("Pad"), 2, QByteArray(110 * 512, '\0')}});
    const quint32 lastSector = quint32(further.size() / 512 - 2);
    further.replace(44, 4, u32(110));
    for (quint32 k = 1; k < 109; ++k)
        further.replace(76 + 4 * qsizetype(k), 4, u32(k));
    further.replace(68, 8, u32(lastSector) + u32(1));
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"tablo-kesik.xls", tableLast.left(tableLast.size() - 412)},
        {"ek-tablo-kesik.xls", further.left(further.size() - 412)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectDamaged(c.name, c.bytes);
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(workbook_detail::XlsReaderParentVariable);
        reader.setProcessEnvironment(environment);
        reader.start(workbook_detail::xlsReaderLaunch().program,
                     {QDir::current().absoluteFilePath(QString::fromLatin1(c.name)), QStringLiteral("Sayfa1")});
        ASSERT_TRUE(reader.waitForFinished(-1));
        EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        EXPECT_EQ(reader.readAllStandardOutput().toStdString(), "KARVEN-XLS 2\nerror damaged\n");
    }
}

// A compound file of version 4 has sectors of 4 096 bytes, the header alone in the first: sector n lies at
// (n + 1) x 4 096. Its streams are read, a small one (in the root's small-stream area) as a large one.
TEST_F(XlsFileTest, SectorsOf4096BytesAreRead)
{
    QByteArray prices;
    for (int row = 1; row <= 300; ++row)
        prices += number(row, 1, row);
    const QByteArray large = workbookStream({}, label(0, 0, "Ad") + label(0, 1, "Fiyat") + prices);
    ASSERT_GE(large.size(), 4096);
    const WorkbookRead small = read("kucuk-4096.xls", workbookFile(priceList("Çay", 20), {12}));
    expectRows(small, QList<SheetRow>({{T("Ad"), T("Fiyat")}, {T("Çay"), N("20")}}));
    const WorkbookRead big = read("buyuk-4096.xls", workbookFile(large, {12}));
    ASSERT_EQ(int(big.status), int(Status::Read)) << big.error.toStdString();
    ASSERT_EQ(big.sheet.rows.size(), 301);
    EXPECT_EQ(big.sheet.cell(300, 1), N("300"));
}

// A text of no letters written without the flags byte that follows its length, where its record ends (a text cell,
// a formula's text): an empty cell, as LibreOffice reads it, and the cells after it as they are. The whole file was
// refused as damaged.
TEST_F(XlsFileTest, AnEmptyTextWithoutItsFlagsIsAnEmptyCell)
{
    const QByteArray textResult = QByteArray("\0\0\0\0\0\0\xFF\xFF", 8);
    const struct
    {
        const char* name;
        QByteArray records;
    } cases[] = {
        {"bos-etiket.xls", record(0x0204, u16(1) + u16(1) + u16(0) + u16(0))},
        {"bos-formul-metni.xls", formula(1, 1, textResult) + record(0x0207, u16(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbookRead list =
            read(c.name, workbookFile(workbookStream({}, label(1, 0, "Çay") + c.records + number(1, 2, 24) +
                                                             label(2, 0, "Su") + number(2, 1, 5))));
        expectRows(list, QList<SheetRow>({{T("Çay"), E, N("24")}, {T("Su"), N("5"), E}}));
    }
}

// A shared string split across records, its letters changing width at the split (the next record starts with the
// flags again): read whole, and the string after it as well.
TEST_F(XlsFileTest, ASharedStringSplitWhereItsLettersChangeWidthIsReadWhole)
{
    const auto wide = [](const char* text) {
        QByteArray bytes;
        for (const QChar letter : QString::fromUtf8(text))
            bytes += u16(letter.unicode());
        return bytes;
    };
    const QByteArray after = u16(5) + '\0' + "Kahve";
    const struct
    {
        const char* name;
        QByteArray first;     // in the SST record: the string's length, flags and first letters
        QByteArray continued; // in the CONTINUE record
        const char* whole;
    } cases[] = {
        {"dar-genis.xls",
         u16(10) + '\0' +
             "\xC7"
             "ay ",
         '\x01' + wide("şekeri"), "Çay şekeri"},
        {"genis-dar.xls", u16(11) + '\x01' + wide("Şeker "), '\0' + QByteArray("Kahve"), "Şeker Kahve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray globals = record(0x00FC, u32(2) + u32(2) + c.first) + record(0x003C, c.continued + after);
        const WorkbookRead list =
            read(c.name, workbookFile(workbookStream(globals, labelSst(0, 0, 0) + labelSst(1, 0, 1))));
        expectRows(list, QList<SheetRow>({{T(c.whole)}, {T("Kahve")}}));
    }
}

// A date counts from the workbook's base: 1900, or 1904 where its DATEMODE record says so.
TEST_F(XlsFileTest, ADateCountsFromTheWorkbooksBase)
{
    // One cell style, showing the built-in date format 14.
    const QByteArray dateStyle = record(0x00E0, u16(0) + u16(14) + QByteArray(16, '\0'));
    const struct
    {
        int mode;
        const char* shown;
    } cases[] = {{0, "01.05.2026"}, {1, "02.05.2030"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QByteArray globals = record(0x0022, u16(c.mode)) + dateStyle;
        const WorkbookRead list = read("tarih.xls", workbookFile(workbookStream(globals, number(0, 0, 46143))));
        expectRows(list, QList<SheetRow>({{D(c.shown)}}));
    }
}

// An Excel 5.0/95 list: the .xls library reads its cells, this reader its formulas, whose texts are bytes in the
// workbook's code page (windows-1254 in a Turkish session), as the library reads its text cells. The formulas go
// among the library's cells in their places, past the last the library counted as well.
TEST_F(XlsFileTest, AnExcel95ListsFormulasAreReadInItsCodePage)
{
    const QByteArray textResult = QByteArray("\0\0\0\0\0\0\xFF\xFF", 8);
    // "Ürün Adı" and "Dağ çileği" in windows-1254; read in windows-1251, the same bytes are Cyrillic letters.
    const QByteArray name = "\xDCr\xFCn Ad\xFD";
    const QByteArray text = "Da\xF0 \xE7ile\xF0i";
    const QByteArray cells = record(0x0204, u16(0) + u16(0) + u16(0) + u16(int(name.size())) + name) + number(1, 0, 5) +
                             formula(1, 1, 24) + formula(2, 1, textResult) +
                             record(0x0207, u16(int(text.size())) + text);
    const struct
    {
        int codePage;
        const char* name;
        const char* text;
    } cases[] = {{1254, "Ürün Adı", "Dağ çileği"}, {1251, "Ьrьn Adэ", "Daр зileрi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const QByteArray book = olderWorkbookStream(record(0x0042, u16(c.codePage)), cells);
        const WorkbookRead list =
            read("excel95.xls", compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1},
                                              {QStringLiteral("Book"), 2, book}}));
        expectRows(list, {{T(c.name), E}, {N("5"), N("24")}, {E, T(c.text)}});
    }
}

// The .xls library takes the first stream named "Book" anywhere in the file: where an embedded object's comes
// before the list's own, it would read the object's sheet. Such a file is refused, never read from another list
// than the one spreadsheet programs show (it was imported from the object's).
TEST_F(XlsFileTest, AnExcel95ListWhoseLibraryWouldReadAnotherSheetIsRefused)
{
    const auto list = [](double price) {
        return olderWorkbookStream(record(0x0042, u16(1254)), record(0x0204, u16(0) + u16(0) + u16(0) + u16(3) +
                                                                                 "\xC7"
                                                                                 "ay") +
                                                                  number(0, 1, price));
    };
    // The list's own stream first in the directory, the object's after it: read.
    const WorkbookRead first =
        read("once.xls", compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 1},
                                       {QStringLiteral("Book"), 2, list(20), 2},
                                       {QStringLiteral("MBD0001"), 1, {}, NoEntry, NoEntry, 3},
                                       {QStringLiteral("Book"), 2, list(99)}}));
    expectRows(first, {{T("Çay"), N("20")}});
    expectDamaged("sonra.xls", compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 3},
                                             {QStringLiteral("MBD0001"), 1, {}, NoEntry, NoEntry, 2},
                                             {QStringLiteral("Book"), 2, list(99)},
                                             {QStringLiteral("Book"), 2, list(20), 1}}));
}

} // namespace
} // namespace karven
