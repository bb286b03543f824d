// Cells read as the spreadsheet program that wrote them shows them: dates by their cell style, formulas by the
// value they were last computed to, empty texts as empty. The workbooks are LibreOffice's own, made in a Turkish
// session by tools/make-sheet-fixtures.sh.
#include "WorkbookFiles.h"
#include "support/SheetCells.h"

#include "spreadsheet/NumberFormat.h"
#include "spreadsheet/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace karven {
namespace {

QString fixture(const char* name)
{
    return QStringLiteral(KARVEN_SHEET_FIXTURES "/") + QString::fromLatin1(name);
}

using namespace test::cells;

// The built-in date formats as a Turkish session shows them, a workbook's own codes with their quoted and
// bracketed parts, times, elapsed times, the 1904 base; and formats that are no dates.
TEST(NumberFormat, DatesAreShownAsTheirFormatSays)
{
    const struct
    {
        int id;
        const char* code;
        double serial;
        bool base1904;
        std::optional<const char*> shown; // nothing: not a date
    } cases[] = {
        {14, "", 46143, false, "01.05.2026"},
        {14, "", 46143, true, "02.05.2030"},
        {164, "dd/mm/yyyy", 46143, false, "01.05.2026"},
        {164, "DD.MM.YY", 45000, false, "15.03.23"},
        {164, "[$-41F]d mmmm yyyy dddd", 46143, false, "1 Mayıs 2026 Cuma"},
        {164, "d\\-mmm\\-yyyy;@", 46143, false, "1-May-2026"},
        {164, "\"Tarih: \"dd.mm.yyyy", 46143, false, "Tarih: 01.05.2026"},
        {22, "", 46143.75, false, "01.05.2026 18:00"},
        {21, "", 0.5 + 1.0 / 86400, false, "12:00:01"},
        {18, "", 0.75, false, "6:00 ÖS"},
        {164, "hh:mm", 0.999999, false, "00:00"}, // rounded to the second: the next day's midnight
        {164, "mm:ss", 90.0 / 86400, false, "01:30"},
        {47, "", 90.25 / 86400, false, "01:30,2"},
        {46, "", 1.5, false, "36:00:00"},
        {164, "[h]:mm", 2.25, false, "54:00"},
        {14, "", -1, false, "#####"},
        {14, "", 3e6, false, "#####"},
        {0, "", 46143, false, std::nullopt},
        {2, "", 46143, false, std::nullopt},
        {164, "General", 46143, false, std::nullopt},
        {164, "#,##0.00 \"TL\"", 46143, false, std::nullopt},
        {164, "0 \"adet\"", 46143, false, std::nullopt},
        {164, "[Red][<0]0.00;0.00", 46143, false, std::nullopt},
        {164, "0.00E+00", 46143, false, std::nullopt},
        {164, "\\d0", 46143, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.id));
        const std::optional<QString> code = numberFormat::dateCode(c.id, QString::fromUtf8(c.code));
        ASSERT_EQ(code.has_value(), c.shown.has_value());
        if (code) {
            EXPECT_EQ(numberFormat::dateText(c.serial, c.base1904, *code).toStdString(), *c.shown);
        }
    }
}

// "1.5" typed for 1,5 in a Turkish session is the date 01.05.2026 in a date style: it is read as that date in
// .xlsx as in .xls (where it was read as 46143 in .xlsx, a price of 46.143,00), never as an amount. The same
// .xlsx with its parts in windows-1254 reads alike.
TEST(ShownValues, ADateCellIsTheDateItShows)
{
    const QList<SheetRow> expected = {
        {T("Ürün Adı"), T("Barkod"), T("Alış Fiyatı"), T("Satış Fiyatı"), T("Stok"), T("Etiket")},
        {T("Çay 500 g"), N("8690000000101"), D("01.05.2026"), N("2.75"), N("10"), D("01.05.2026")},
        {T("Kahve 100 g"), N("8690000000102"), N("12.5"), D("01.05.2026"), N("4"), T("Kahve")},
    };
    for (const char* file : {"fiyat-tarih.xlsx", "fiyat-tarih.xls", "fiyat-1254.xlsx"}) {
        SCOPED_TRACE(file);
        const WorkbookRead read = readWorkbookSheet(fixture(file), QStringLiteral("Sayfa1"));
        ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
        EXPECT_EQ(read.sheet.denseRows(), expected);
        EXPECT_EQ(read.sheet.cell(2, 3).amount(), std::nullopt);
        EXPECT_EQ(read.sheet.cell(2, 3).text(), QStringLiteral("01.05.2026"));
    }
}

// The workbook's base and its own format: the same cells with dates from 1904 and a long Turkish format.
TEST(ShownValues, TheWorkbooksBaseAndOwnFormatAreRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QList<QPair<QString, QByteArray>> parts = test::readZipParts(fixture("fiyat-tarih.xlsx"));
    for (auto& [name, bytes] : parts) {
        if (name == QLatin1String("xl/workbook.xml")) {
            ASSERT_TRUE(bytes.contains("date1904=\"false\""));
            bytes.replace("date1904=\"false\"", "date1904=\"true\"");
        } else if (name == QLatin1String("xl/styles.xml")) {
            ASSERT_TRUE(bytes.contains("formatCode=\"dd/mm/yyyy\""));
            bytes.replace("formatCode=\"dd/mm/yyyy\"", "formatCode=\"[$-41F]d mmmm yyyy dddd\"");
        }
    }
    const QString file = folder.filePath(QStringLiteral("1904.xlsx"));
    ASSERT_TRUE(test::writeZip(file, parts));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.cell(1, 2), D("2 Mayıs 2030 Perşembe"));
    EXPECT_EQ(read.sheet.cell(1, 3), N("2.75"));
}

// A conditional format's number format (in the styles' dxfs) shows no cell's own value, even under the number of one
// of the cells' formats: the list reads as its cell styles say.
TEST(ShownValues, AConditionalFormatsNumberFormatIsNoCellsOwn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QList<QPair<QString, QByteArray>> parts = test::readZipParts(fixture("fiyat-tarih.xlsx"));
    for (auto& [name, bytes] : parts) {
        if (name == QLatin1String("xl/styles.xml")) {
            // The cells' 164 is "General", their 165 "dd/mm/yyyy": the conditional formats' the other way round.
            ASSERT_TRUE(bytes.contains("</cellStyles>"));
            bytes.replace("</cellStyles>", "</cellStyles><dxfs count=\"2\"><dxf><numFmt numFmtId=\"164\" "
                                           "formatCode=\"dd.mm.yyyy\"/></dxf><dxf><numFmt numFmtId=\"165\" "
                                           "formatCode=\"0.00\"/></dxf></dxfs>");
        }
    }
    const QString file = folder.filePath(QStringLiteral("kosullu.xlsx"));
    ASSERT_TRUE(test::writeZip(file, parts));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.cell(1, 2), D("01.05.2026"));
    EXPECT_EQ(read.sheet.cell(1, 3), N("2.75"));
}

// An .xls of formulas gives each the value it was last computed to, as LibreOffice shows it: numbers, a text (in
// the record after the formula), truth values, an error value; a formula giving an empty text is an empty cell.
// The same list in Excel 5.0/95, as Gnumeric saves it, reads alike. The .xls library gave no cell for any of them.
TEST(ShownValues, AFormulaCellOfAnXlsGivesItsValue)
{
    const QList<SheetRow> expected = {
        {T("Ürün Adı"), T("Barkod"), T("Alış Fiyatı"), T("Satış Fiyatı"), T("Stok"), T("Etiket"), T("Not")},
        {T("Çay 500 g"), N("8690000000101"), N("10"), N("20"), N("24"), T("Çay etiketi"), B(true)},
        {T("Kahve 100 g"), N("8690000000102"), N("12.5"), N("20"), N("20"), E, B(false)},
        {T("Su 0,5 L"), N("8690000000103"), N("3"), Err("#DIV/0!"), N("5"), E, E},
        {T("Şeker 1 kg"), N("8690000000104"), N("20"), N("30"), E, E, E},
    };
    for (const char* file : {"formul.xls", "formul-95.xls"}) {
        SCOPED_TRACE(file);
        const WorkbookRead read = readWorkbookSheet(fixture(file), QStringLiteral("Sayfa1"));
        ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
        EXPECT_EQ(read.sheet.denseRows(), expected);
    }
}

// An Excel 5.0/95 workbook's other sheet, named in its code page (windows-1254): a formula's text in Turkish letters
// from that code page, and a date, typed or a formula's, as the workbook shows it (a typed one was "2026-05-01").
TEST(ShownValues, AnExcel95SheetsFormulasAreReadInItsCodePage)
{
    const WorkbookRead read = readWorkbookSheet(fixture("formul-95.xls"), QStringLiteral("Diğer"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheetNames, QStringList({QStringLiteral("Sayfa1"), QStringLiteral("Diğer")}));
    EXPECT_EQ(read.sheet.denseRows(), QList<SheetRow>({{D("01.05.2026"), D("01.05.2026")}, {T("Dağ çileği"), E}}));
}

// A shop list as Gnumeric saves it in Excel 5.0/95 and in Excel 97-2003 reads alike, cell by cell: prices in 0.00 and
// stocks in kg in 0.000 after the expiry column's date format are numbers (in Excel 5.0/95 they were dates,
// "1900-01-05"), typed #N/A and TRUE are an error and a truth value (they were 1 and 0), a number in yyyy is a date.
TEST(ShownValues, AListSavedInExcel95AndExcel97ReadsAlike)
{
    const QList<SheetRow> expected = {
        {T("Ürün Adı"), T("Barkod"), T("Alış"), T("Satış"), T("Stok"), T("Etiket"), T("Son Kullanma")},
        {T("Çay 500 g"), N("8690000000101"), N("10"), N("20.5"), N("2.5"), E, D("01.05.2026")},
        {T("Şeker 1 kg"), N("8690000000102"), N("20"), N("30.75"), N("7"), E, D("31.05.2026")},
        {T("Su 0,5 L"), N("8690000000103"), N("3"), Err("#N/A"), N("5"), E, E},
        {T("Tuz"), N("8690000000104"), N("2"), N("4"), B(true), E, E},
        {T("Un"), N("8690000000105"), N("5"), D("01.05.2026"), N("1"), E, E},
        {T("Pirinç"), N("8690000000106"), N("40"), D("2026"), N("1"), E, E},
    };
    for (const char* file : {"stok-kg-95.xls", "stok-kg-97.xls"}) {
        SCOPED_TRACE(file);
        const WorkbookRead read = readWorkbookSheet(fixture(file), QStringLiteral("Sayfa1"));
        ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
        EXPECT_EQ(read.sheet.denseRows(), expected);
    }
}

// An .xls holding an empty text cell (the .xls library refused it as a workbook without sheets) is read, the cell
// as empty.
TEST(ShownValues, AnEmptyTextCellOfAnXlsIsEmpty)
{
    const WorkbookRead read = readWorkbookSheet(fixture("bos-metin.xls"), QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    const QList<SheetRow> expected = {
        {T("Ürün Adı"), T("Barkod"), T("Alış Fiyatı"), T("Satış Fiyatı"), T("Stok")},
        {T("Çay 500 g"), N("8690000000101"), N("10"), N("20"), N("24")},
        {T("Kahve 100 g"), N("8690000000102"), N("12.5"), N("20"), E},
    };
    EXPECT_EQ(read.sheet.denseRows(), expected);
}

// A formula whose value cannot be read (an error code no program writes; a text result whose record is missing)
// is an error cell without a code, in Excel 97-2003 as in 5.0/95: its row is refused naming it, never read as
// empty.
TEST(ShownValues, AFormulaValueThatCannotBeReadIsNoEmptyCell)
{
    QFile source(fixture("formul.xls"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    QFile older(fixture("formul-95.xls"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray original95 = older.readAll();
    const struct
    {
        const char* name;
        const QByteArray& file;
        QByteArray from;
        QByteArray to;
        int row;
        int column;
    } cases[] = {
        // The error value's code (0x07, #DIV/0!) made one no program writes.
        {"error code", original, QByteArray("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8),
         QByteArray("\x02\x00\x55\x00\x00\x00\xFF\xFF", 8), 3, 3},
        // The STRING record with the label's text ("Çay etiketi", 11 letters of one byte) made one of no meaning.
        {"text record", original, QByteArray("\x07\x02\x0E\x00\x0B\x00\x00\xC7", 8),
         QByteArray("\xFF\x01\x0E\x00\x0B\x00\x00\xC7", 8), 1, 5},
        // The same in Excel 5.0/95, whose STRING record holds the letters without flags.
        {"error code 95", original95, QByteArray("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8),
         QByteArray("\x02\x00\x55\x00\x00\x00\xFF\xFF", 8), 3, 3},
        {"text record 95", original95, QByteArray("\x07\x02\x0D\x00\x0B\x00\xC7", 7),
         QByteArray("\xFF\x01\x0D\x00\x0B\x00\xC7", 7), 1, 5},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.file.count(c.from), 1);
        QByteArray bytes = c.file;
        bytes.replace(c.from, c.to);
        const QString file = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xls"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
        out.close();
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
        EXPECT_EQ(read.sheet.cell(c.row, c.column), Err(""));
        EXPECT_FALSE(read.sheet.cell(c.row, c.column).isEmpty());
        EXPECT_EQ(read.sheet.cell(1, 4), N("24")); // the rest as it was
    }
}

// An .xlsx formula gives the value stored with it; one stored without any (as some generators write formulas) is
// not read as empty but as a value that could not be read.
TEST(ShownValues, AnXlsxFormulaWithoutItsValueIsNoEmptyCell)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("formul.xlsx"));
    ASSERT_TRUE(test::writeHandmadeXlsx(
        file,
        {{QStringLiteral("Sayfa1"), "<row r=\"1\"><c r=\"A1\"><f>1+1</f></c><c r=\"B1\"><f>2*3</f><v>6</v></c>"
                                    "<c r=\"C1\" t=\"str\"><f>\"a\"</f><v>a</v></c><c r=\"D1\" t=\"str\"><f>\"\"</f>"
                                    "<v></v></c><c r=\"E1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows(), QList<SheetRow>({{Err(""), N("6"), T("a"), E, Err("#DIV/0!")}}));
}

} // namespace
} // namespace karven
