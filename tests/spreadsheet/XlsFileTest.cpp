// The structure of an .xls file as the reader takes it: the compound file's directory and sectors, the records of
// the workbook stream, and an Excel 5.0/95 list read cell by cell as its Excel 97-2003 form. Each case is a small
// workbook made record by record (XlsFiles.h).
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

    // The file refused for the cause given.
    void expectRefused(const char* name, const QByteArray& bytes, const QString& cause)
    {
        const QString file = write(name, bytes);
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(int(read.status), int(Status::Unreadable)) << name;
        EXPECT_EQ(
            read.error.toStdString(),
            QStringLiteral("Excel dosyası okunamadı:\n%1\n%2").arg(QDir::toNativeSeparators(file), cause).toStdString())
            << name;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << name;
    }
    void expectDamaged(const char* name, const QByteArray& bytes) { expectRefused(name, bytes, Damaged); }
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

// An Excel 5.0/95 list: its texts, a cell's and a formula's, are bytes in the workbook's code page (windows-1254 in
// a Turkish session). The formulas go among the other cells in their places.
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

// An Excel 5.0/95 list is the root storage's own "Book" stream, as spreadsheet programs show it, wherever an embedded
// object's stream of that name, or of "Workbook", lies in the directory: before the list's own it was imported
// from the object's (the .xls library took the first such stream in the file), then refused as damaged. Small
// streams lie in the root's small-stream area in the directory's order: the list's comes after its neighbour's.
TEST_F(XlsFileTest, AnExcel95ListIsTheRootStoragesOwnBookStream)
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
    const QByteArray object97 = workbookStream({}, label(0, 0, "Kahve") + number(0, 1, 49.5) + number(0, 2, 999));
    const struct
    {
        const char* name;
        QList<DirectoryEntry> entries;
    } cases[] = {
        // The object's storage, entry 1, is the left sibling of the list's stream, entry 3, and holds entry 2.
        {"sonra.xls",
         {{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 3},
          {QStringLiteral("MBD0001"), 1, {}, NoEntry, NoEntry, 2},
          {QStringLiteral("Book"), 2, list(99)},
          {QStringLiteral("Book"), 2, list(20), 1}}},
        {"gomulu-97.xls",
         {{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 3},
          {QStringLiteral("MBD0001"), 1, {}, NoEntry, NoEntry, 2},
          {QStringLiteral("Workbook"), 2, object97},
          {QStringLiteral("Book"), 2, list(20), 1}}},
        // A neighbour in the small-stream area, before the list: another list's bytes.
        {"komsu.xls",
         {{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 2},
          {QStringLiteral("\x05SummaryInformation"), 2, list(99)},
          {QStringLiteral("Book"), 2, list(20), 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRows(read(c.name, compoundFile(c.entries)), {{T("Çay"), N("20")}});
    }
}

// An Excel 5.0/95 list gives every cell as its Excel 97-2003 form does: texts (in the workbook's code page; a rich
// text's letters), numbers of every record, truth values and error values as such (they were the numbers 1 and 0),
// blanks empty; a number is a date by its cell's format alone, found by the format's number (a stock in kg styled
// 0.000 after a date format in the table was a date, "1900-01-05"), and shown as the workbook shows it.
TEST_F(XlsFileTest, EveryCellOfAnExcel95ListReadsAsItsExcel97Form)
{
    for (const Form form : {Form::Excel95, Form::Excel97}) {
        SCOPED_TRACE(form == Form::Excel95 ? "Excel 5.0/95" : "Excel 97-2003");
        // Styles: 0 general, 1 dd.mm.yyyy, 2 0.000, 3 the built-in 0.00, 4 yyyy, 5 the built-in date 14.
        const QByteArray globals = format(form, 164, "dd.mm.yyyy") + format(form, 165, "0.000") +
                                   format(form, 166, "yyyy") + style(form, 0) + style(form, 164) + style(form, 165) +
                                   style(form, 2) + style(form, 166) + style(form, 14);
        const QByteArray cells =
            label(form, 0, 0, "Ürün Adı") + label(form, 0, 1, "Stok") + label(form, 0, 2, "Fiyat") +
            label(form, 0, 3, "Son Kullanma") + label(form, 0, 4, "Not") +
            // Numbers in number styles, a date, a truth value.
            label(form, 1, 0, "Çay 500 g") + number(1, 1, 2.5, 2) + rk(1, 2, rkHundredths(2050), 3) +
            number(1, 3, 46143, 1) + truthValue(1, 4, true) +
            // A rich text; numbers side by side; a number styled as a year; an error.
            richText(form, 2, 0, "Şeker 1 kg") + mulRk(2, 1, {{2, rkWhole(7)}, {3, rkHundredths(3000)}}) +
            rk(2, 3, rkWhole(46143), 4) + errorValue(2, 4, 0x2A) +
            // Blanks, a date of the built-in format, a false value and another error.
            label(form, 3, 0, "Dağ çileği") + blank(3, 1) + mulBlank(3, 2, 2) + number(3, 3, 46143, 5) +
            truthValue(3, 5, false) + errorValue(3, 6, 0x07);
        const WorkbookRead list = read("hucreler.xls", fileOf(form, streamOf(form, globals, {{"Sayfa1", cells}})));
        expectRows(list, {{T("Ürün Adı"), T("Stok"), T("Fiyat"), T("Son Kullanma"), T("Not"), E, E},
                          {T("Çay 500 g"), N("2.5"), N("20.5"), D("01.05.2026"), B(true), E, E},
                          {T("Şeker 1 kg"), N("7"), N("30"), D("2026"), Err("#N/A"), E, E},
                          {T("Dağ çileği"), E, E, D("01.05.2026"), E, B(false), Err("#DIV/0!")}});
    }
}

// A text longer than one record holds goes on in CONTINUE records (in Excel 5.0/95 its bytes simply go on; in
// Excel 97-2003 each piece starts with its flags): read whole, letter for letter, and the cells after it as well.
// In Excel 5.0/95 it was refused as damaged, or read from what uninitialised memory held.
TEST_F(XlsFileTest, ALongTextIsReadWholeFromItsContinuations)
{
    const QByteArray text = QString::fromUtf8("Çay şekeri ığdır ").repeated(500).toUtf8();
    for (const Form form : {Form::Excel95, Form::Excel97}) {
        SCOPED_TRACE(form == Form::Excel95 ? "Excel 5.0/95" : "Excel 97-2003");
        const QByteArray cell = label(form, 0, 0, text.constData());
        ASSERT_GE(cell.count(QByteArray("\x3C\0", 2)), 1) << "no CONTINUE record";
        const QByteArray cells = cell + number(0, 1, 20) + label(form, 1, 0, "Su");
        const WorkbookRead list = read("uzun.xls", fileOf(form, streamOf(form, {}, {{"Sayfa1", cells}})));
        expectRows(list, {{T(text.constData()), N("20")}, {T("Su"), E}});
    }
}

// Every read of an Excel 5.0/95 record stays within it and its CONTINUE records: a text whose stated length runs
// past them (it was read from the records after it, and one changed byte read 57 620 bytes past the library's
// buffer), a record shorter than its kind, a record cut by the stream's end is a damaged file, never read in part.
// Built with AddressSanitizer (tools/sanitize.sh), the reader is stopped at any over-read itself.
TEST_F(XlsFileTest, AnExcel95RecordIsReadWithinItsBoundsOrRefused)
{
    const QByteArray name = "\xC7"
                            "ay";
    const QByteArray after = number(1, 1, 5) + number(2, 1, 7);
    const QByteArray whole = olderWorkbookStream(record(0x0042, u16(1254)), number(0, 1, 20) + after);
    const struct
    {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"etiket-tasiyor.xls",
         olderWorkbookStream({}, record(0x0204, u16(0) + u16(0) + u16(0) + u16(200) + name) + after)},
        {"etiket-65535.xls",
         olderWorkbookStream({}, record(0x0204, u16(0) + u16(0) + u16(0) + u16(0xFFFF) + name) + after)},
        {"devami-kisa.xls", olderWorkbookStream({}, record(0x0204, u16(0) + u16(0) + u16(0) + u16(20) + name) +
                                                        record(0x003C, QByteArray(10, 'a')) + after)},
        {"zengin-tasiyor.xls",
         olderWorkbookStream({}, record(0x00D6, u16(0) + u16(0) + u16(0) + u16(40) + name + '\0') + after)},
        {"etiket-kisa.xls", olderWorkbookStream({}, record(0x0204, u16(0) + u16(0) + u16(0) + '\x03') + after)},
        {"mantiksal-kisa.xls", olderWorkbookStream({}, record(0x0205, u16(0) + u16(0) + u16(0) + '\x01') + after)},
        {"rk-kisa.xls", olderWorkbookStream({}, record(0x027E, u16(0) + u16(0) + u16(0) + u16(1)) + after)},
        {"mulrk-eksik.xls",
         olderWorkbookStream({}, record(0x00BD, u16(0) + u16(0) + u16(0) + u32(2) + u16(1)) + after)},
        {"kesik-kayit.xls", whole.left(whole.size() - 4 - 10)},
        {"kesik-baslik.xls", whole.left(whole.size() - 4 - 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectDamaged(c.name, fileOf(Form::Excel95, c.stream));
    }
}

// A stream that cannot be read (its first sector beyond the file) is a damaged file, "Book" as "Workbook": it was
// "not an .xls" in Excel 5.0/95.
TEST_F(XlsFileTest, ABrokenBookStreamIsDamagedAsABrokenWorkbookStream)
{
    for (const Form form : {Form::Excel95, Form::Excel97}) {
        SCOPED_TRACE(form == Form::Excel95 ? "Excel 5.0/95" : "Excel 97-2003");
        QByteArray prices;
        for (int row = 0; row < 400; ++row)
            prices += number(row, 1, row);
        const QByteArray list = streamOf(form, {}, {{"Sayfa1", prices}});
        ASSERT_GE(list.size(), 4096);
        QByteArray file = fileOf(form, list);
        // The stream's entry is the directory's second: its first sector at 116.
        const QByteArray entryName =
            QByteArray(form == Form::Excel95 ? "B\0o\0o\0k\0" : "W\0o\0r\0k\0b\0", form == Form::Excel95 ? 8 : 10);
        const qsizetype entry = file.indexOf(entryName);
        ASSERT_GT(entry, 0);
        file.replace(entry + 116, 4, u32(0x7FFFFFF0));
        expectDamaged("kirik.xls", file);
    }
}

// A chart sheet holds no cells: it is passed over, not named, and the list beside it read (it was refused as
// damaged in Excel 5.0/95).
TEST_F(XlsFileTest, AChartSheetIsPassedOver)
{
    for (const Form form : {Form::Excel95, Form::Excel97}) {
        SCOPED_TRACE(form == Form::Excel95 ? "Excel 5.0/95" : "Excel 97-2003");
        // A chart's own records: its units and its place.
        const QByteArray chart = record(0x1001, u16(0)) + record(0x1002, QByteArray(16, '\0'));
        const QByteArray list = label(form, 0, 0, "Çay") + number(0, 1, 20);
        const WorkbookRead book =
            read("grafik.xls",
                 fileOf(form, streamOf(form, {}, {{"Grafik1", chart, 2}, {"Sayfa1", list}, {"Grafik2", chart, 2}})));
        expectRows(book, {{T("Çay"), N("20")}});
        EXPECT_EQ(book.sheetNames, QStringList({QStringLiteral("Sayfa1")}));
    }
}

// An encrypted list (FILEPASS among its globals) is told as one, in either form; an Excel 5.0/95 list in a code page
// no converter knows as such: never read as other letters.
TEST_F(XlsFileTest, AnEncryptedListOrAnUnknownCodePageIsTold)
{
    const QString password = QStringLiteral("Dosya parola ile korunuyor.");
    const QString charset =
        QStringLiteral("Dosyanın karakter kümesi okunamadı: dosya bozuk ya da bu sürümde okunamıyor.");
    const QByteArray cells = number(0, 0, 20);
    for (const Form form : {Form::Excel95, Form::Excel97}) {
        SCOPED_TRACE(form == Form::Excel95 ? "Excel 5.0/95" : "Excel 97-2003");
        expectRefused("parola.xls",
                      fileOf(form, streamOf(form, record(0x002F, u16(0) + QByteArray(4, '\0')), {{"Sayfa1", cells}})),
                      password);
    }
    expectRefused("kod-sayfasi.xls", fileOf(Form::Excel95, olderWorkbookStream(record(0x0042, u16(9999)), cells)),
                  charset);
}

} // namespace
} // namespace karven
