#include "WorkbookFiles.h"

#include "platform/QuotedText.h"
#include "spreadsheet/WorkbookReader.h"
#include "support/FifoWaitWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

namespace karven {
namespace {
using test::FifoWaitWatch;
using test::writeHandmadeXlsx;

SheetCell T(const char* text)
{
    return SheetCell::text(QString::fromUtf8(text));
}
SheetCell N(const char* exact)
{
    return {SheetCell::Type::Number, QString::fromLatin1(exact)};
}
const SheetCell E;

// Text of UTF-8 as a part in UTF-16 writes it, in either byte order, with the byte order mark or without.
enum class Utf16 { None, LE, BE };
QByteArray inUtf16(const QByteArray& utf8, Utf16 order, bool mark)
{
    if (order == Utf16::None)
        return utf8;
    QByteArray out;
    const QString text = (mark ? QStringLiteral("\uFEFF") : QString()) + QString::fromUtf8(utf8);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out += order == Utf16::LE ? low : high;
        out += order == Utf16::LE ? high : low;
    }
    return out;
}

// ASCII as EBCDIC (code page 037) writes it.
QByteArray inEbcdic(std::string_view ascii)
{
    static constexpr std::string_view From = " <>=\"/!&;:.-_?'[]";
    static constexpr unsigned char To[] = {0x40, 0x4C, 0x6E, 0x7E, 0x7F, 0x61, 0x5A, 0x50, 0x5E,
                                           0x7A, 0x4B, 0x60, 0x6D, 0x6F, 0x7D, 0xBA, 0xBB};
    static_assert(std::size(To) == From.size());
    QByteArray out;
    for (const char c : ascii) {
        if (c >= '0' && c <= '9')
            out += char(0xF0 + (c - '0'));
        else if (c >= 'a' && c <= 'z')
            out += char((c <= 'i' ? 0x81 : c <= 'r' ? 0x91 - 9 : 0xA2 - 18) + (c - 'a'));
        else if (c >= 'A' && c <= 'Z')
            out += char((c <= 'I' ? 0xC1 : c <= 'R' ? 0xD1 - 9 : 0xE2 - 18) + (c - 'A'));
        else if (const size_t at = From.find(c); at != std::string_view::npos)
            out += char(To[at]);
        else
            ADD_FAILURE() << "no EBCDIC for " << c;
    }
    return out;
}

// The product sheet every fixture holds (tools/make-sheet-fixtures.sh writes the same), as it must be read.
const QList<SheetRow> ProductSheet = {
    {T("Ürün Adı"), T("Barkod"), T("Alış Fiyatı"), T("Satış Fiyatı"), T("Stok"), T("Etiket"), T("Not")},
    {T("Çikolata Bitter 80 g"), N("8690000000001"), N("12.5"), N("19.99"), N("40"), T("Yerli Üretim"), T("fazla")},
    {T("Su 0,5 L"), T("8690000000002"), N("3"), N("5.5"), E, E, E},
    {T("İçecek ŞİŞE 1 L"), N("8690000000003"), N("99.9"), N("120"), N("7.25"), E, E},
    {T("Kağıt Havlu \"Çift\""), T("0012345"), T("12,75"), N("15"), N("0"), T("x"), E},
};

std::string describe(const QList<SheetRow>& rows)
{
    std::string out;
    for (const SheetRow& row : rows) {
        for (const SheetCell& cell : row)
            out += std::to_string(int(cell.type)) + ":" + cell.value.toStdString() + " | ";
        out += "\n";
    }
    return out;
}

// The same sheet through libxlsxwriter: with shared strings, or with inline strings (its constant-memory mode).
bool writeWithXlsxwriter(const QString& path, bool inlineStrings)
{
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* notes = workbook_add_worksheet(workbook, "Açıklama");
    worksheet_write_string(notes, 0, 0, "Ürünler ikinci sayfadadır.", nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sayfa1");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (qsizetype r = 0; r < ProductSheet.size(); ++r) {
        for (qsizetype c = 0; c < ProductSheet.at(r).size(); ++c) {
            const SheetCell& cell = ProductSheet.at(r).at(c);
            if (cell.type == SheetCell::Type::Text) {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.value.toUtf8().constData(), nullptr);
            } else if (cell.type == SheetCell::Type::Number) {
                // 99.9 as a double stores as 99.90000000000001 in some writers; write that on purpose.
                const double value = cell.value == QLatin1String("99.9") ? 99.90000000000001 : cell.value.toDouble();
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), value, nullptr);
            }
        }
    }
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_write_blank(sheet, 6, c, bold);
    lxw_worksheet* other = workbook_add_worksheet(workbook, "Sayfa2");
    worksheet_write_string(other, 0, 0, "Başka", nullptr);
    return workbook_close(workbook) == LXW_NO_ERROR;
}

class WorkbookReaderTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    static QString fixture(const char* name) { return QStringLiteral(KARVEN_SHEET_FIXTURES "/") + name; }

    QTemporaryDir dir;
};

TEST_F(WorkbookReaderTest, EveryWriterGivesTheSameRows)
{
    ASSERT_TRUE(writeWithXlsxwriter(path(QStringLiteral("shared.xlsx")), false));
    ASSERT_TRUE(writeWithXlsxwriter(path(QStringLiteral("inline.xlsx")), true));
    const QStringList files = {fixture("urunler-openpyxl.xlsx"), fixture("urunler-libreoffice.xlsx"),
                               fixture("urunler-libreoffice.xls"), path(QStringLiteral("shared.xlsx")),
                               path(QStringLiteral("inline.xlsx"))};
    for (const QString& file : files) {
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        ASSERT_EQ(read.status, WorkbookRead::Status::Read) << file.toStdString() << " " << read.error.toStdString();
        EXPECT_EQ(read.sheet.name, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.sheet.columnCount, 7) << file.toStdString();
        EXPECT_EQ(read.sheet.denseRows(), ProductSheet) << file.toStdString() << "\n"
                                                        << describe(read.sheet.denseRows());
        EXPECT_EQ(read.sheetNames,
                  QStringList({QStringLiteral("Açıklama"), QStringLiteral("Sayfa1"), QStringLiteral("Sayfa2")}));
    }
}

TEST_F(WorkbookReaderTest, FormatComesFromTheContentNotTheName)
{
    const QString renamed = path(QStringLiteral("urunler.xlsx"));
    ASSERT_TRUE(QFile::copy(fixture("urunler-libreoffice.xls"), renamed));
    const WorkbookRead read = readWorkbookSheet(renamed, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows(), ProductSheet);
}

TEST_F(WorkbookReaderTest, SheetNameIgnoresLetterCaseAndAMissingSheetIsNamed)
{
    const QString file = path(QStringLiteral("names.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Ürünler"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
                                         {QStringLiteral("SAYFA1"), "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"}}));
    const WorkbookRead upper = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(upper.status, WorkbookRead::Status::Read) << upper.error.toStdString();
    EXPECT_EQ(upper.sheet.denseRows(), QList<SheetRow>({{N("2")}}));

    const QString without = path(QStringLiteral("without.xlsx"));
    ASSERT_TRUE(
        writeHandmadeXlsx(without, {{QStringLiteral("Ürünler"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}}));
    const WorkbookRead missing = readWorkbookSheet(without, QStringLiteral("Sayfa1"));
    EXPECT_EQ(missing.status, WorkbookRead::Status::NoSheet);
    EXPECT_EQ(missing.sheetNames, QStringList{QStringLiteral("Ürünler")});
    EXPECT_TRUE(missing.error.contains(QStringLiteral("\"Sayfa1\" adlı sayfa bulunamadı")))
        << missing.error.toStdString();
}

TEST_F(WorkbookReaderTest, CellsAsWritersStoreThem)
{
    // Rows and cells without references follow the previous one; strings come shared, inline, from
    // formulas, in runs without phonetic hints, and with Excel's escapes for control characters.
    const QByteArray cells =
        "<row><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><r><t>Bir</t></r><r><t xml:space=\"preserve\"> iki</t>"
        "</r><rPh><t>x</t></rPh></is></c><c t=\"str\"><f>A1</f><v>formül</v></c></row>"
        "<row><c><v>8.690000000001E12</v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"4\"><c r=\"C4\" t=\"s\"><v>1</v></c><c s=\"3\"/></row>";
    const QString file = path(QStringLiteral("cells.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), cells}},
                                  {QStringLiteral("Elma"), QStringLiteral("satır_x000D_sonu")}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    const QList<SheetRow> expected = {
        {T("Elma"), T("Bir iki"), T("formül")},
        {N("8690000000001"),
         {SheetCell::Type::Boolean, QStringLiteral("1")},
         {SheetCell::Type::Error, QStringLiteral("#N/A")}},
        {E, E, E}, // a blank row between values stays a row
        {E, E, T("satır\rsonu")},
    };
    EXPECT_EQ(read.sheet.denseRows(), expected) << describe(read.sheet.denseRows());
}

TEST_F(WorkbookReaderTest, RowsStartAtTheFirstUsedCellAndBlankEdgesAreDropped)
{
    const QString file = path(QStringLiteral("offset.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(
        file,
        {{QStringLiteral("Sayfa1"), "<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>"
                                    "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>Ad</t></is></c>"
                                    "<c r=\"C3\" t=\"inlineStr\"><is><t>Barkod</t></is></c></row>"
                                    "<row r=\"4\"><c r=\"C4\"><v>5</v></c></row>"
                                    "<row r=\"9\"><c r=\"B9\" s=\"2\"/><c r=\"D9\" t=\"inlineStr\"><is><t/></is></c>"
                                    "</row>"}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows(), QList<SheetRow>({{T("Ad"), T("Barkod")}, {E, N("5")}}));
}

TEST_F(WorkbookReaderTest, AnEmptySheetIsReadAsEmpty)
{
    const QString file = path(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), QByteArray()}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_TRUE(read.sheet.rows.isEmpty());
}

// Memory follows the cells present: a far column costs one cell a row, not a row of blanks up to it.
TEST_F(WorkbookReaderTest, OnlyTheCellsPresentAreKept)
{
    QByteArray cells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Ad</t></is></c></row>";
    const int rows = 3000;
    for (int r = 2; r <= rows; ++r)
        cells += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"IV" + QByteArray::number(r) + "\"><v>" +
                 QByteArray::number(r) + "</v></c></row>";
    const QString file = path(QStringLiteral("uzak-sutun.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), cells}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.columnCount, 256);
    ASSERT_EQ(read.sheet.rowCount(), rows);
    qsizetype kept = 0;
    for (const SparseRow& row : read.sheet.rows)
        kept += row.size();
    EXPECT_EQ(kept, rows);
    EXPECT_EQ(read.sheet.cell(0, 0), T("Ad"));
    EXPECT_EQ(read.sheet.cell(41, 255), N("42"));
    EXPECT_EQ(read.sheet.cell(41, 254), E);
    EXPECT_EQ(read.sheet.cell(rows, 0), E);
}

// A sheet beyond the limits (the 4,6 MB sheet of one cell a row in column XFD that crashed the reader, a row
// past the last one read, a column past IV) is refused with the limits named, before its cells are kept.
TEST_F(WorkbookReaderTest, ASheetBeyondTheLimitsIsRefused)
{
    QByteArray xfd;
    for (int r = 1; r <= 2000; ++r)
        xfd += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    const struct
    {
        const char* name;
        QByteArray cells;
    } cases[] = {
        {"xfd", xfd},
        {"row", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"200001\"><c r=\"A200001\"><v>2</v></c></row>"},
        {"column", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"IW1\"><v>2</v></c></row>"},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), c.cells}}));
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, WorkbookRead::Status::TooLarge) << c.name;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.name;
        EXPECT_TRUE(read.error.contains(QStringLiteral("en fazla 200.000 satır, 256 sütun (A'dan IV'ye) ve 2.000.000 "
                                                       "dolu hücre")))
            << c.name << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(file))) << c.name;
    }
    // At the limits themselves the sheet is read.
    const QString file = path(QStringLiteral("sinirda.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                                                    "<c r=\"IV1\"><v>2</v></c></row><row r=\"200000\">"
                                                                    "<c r=\"A200000\"><v>3</v></c></row>"}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.rowCount(), 200000);
    EXPECT_EQ(read.sheet.columnCount, 256);
}

// Row and column numbers are taken only within Excel's own worksheet (rows 1 to 1 048 576, columns A to XFD),
// counted without overflow; beyond it the sheet is damaged. Inside it, the limits still apply with their own
// message. The first two are the damaged files a shop was handed: a row at INT_MAX followed by rows without a
// number (it crashed the import), and a cell before any row (its rows were named one too low).
TEST_F(WorkbookReaderTest, RowAndColumnNumbersBeyondExcelsWorksheetAreRefused)
{
    using Status = WorkbookRead::Status;
    const QString outside = QStringLiteral("Excel'in sınırları dışında");
    const struct
    {
        const char* name;
        QByteArray cells;
        Status status;
        QString said;
    } cases[] = {
        {"row-int-max", "<row r=\"2147483647\"/><row/><row><c><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("satır numarası 2147483647, ") + outside},
        {"cell-before-row", "<c><v>5</v></c><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("\"Sayfa1\" sayfası bozuk: bir hücre hiçbir satırın içinde değil")},
        {"cell-between-rows", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><c r=\"A2\"><v>2</v></c>", Status::Unreadable,
         QStringLiteral("hiçbir satırın içinde değil")},
        {"last-row", "<row r=\"1048576\"><c r=\"A1048576\"><v>2</v></c></row>", Status::TooLarge,
         QStringLiteral("en fazla 200.000 satır")},
        {"last-column", "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>", Status::TooLarge,
         QStringLiteral("256 sütun (A'dan IV'ye)")},
        {"row-past-the-last", "<row r=\"1048577\"/>", Status::Unreadable,
         QStringLiteral("satır numarası 1048577, ") + outside},
        {"row-after-the-last", "<row r=\"1048576\"/><row/>", Status::Unreadable,
         QStringLiteral("1048576. satırdan sonraki satır, ") + outside},
        {"row-zero", "<row r=\"0\"/>", Status::Unreadable, QStringLiteral("satır numarası 0, ") + outside},
        {"row-negative", "<row r=\"-1\"/>", Status::Unreadable, QStringLiteral("geçersiz satır numarası: -1")},
        {"row-huge", "<row r=\"99999999999999999999999\"/>", Status::Unreadable,
         QStringLiteral("satır numarası 99999999999999999999…, ") + outside},
        {"column-past-the-last", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("hücre adresi XFE1, ") + outside},
        {"column-after-the-last", "<row r=\"1\"><c r=\"XFD1\" s=\"1\"/><c><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("1. satırda XFD sütunundan sonraki hücre, ") + outside},
        {"column-huge", "<row r=\"1\"><c r=\"ZZZZZZZZ1\"><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("hücre adresi ZZZZZZZZ1, ") + outside},
        {"cell-row-zero", "<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("hücre adresi A0, ") + outside},
        {"cell-row-negative", "<row r=\"1\"><c r=\"A-1\"><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("geçersiz hücre adresi: A-1")},
        {"cell-row-huge", "<row r=\"1\"><c r=\"A99999999999\"><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("hücre adresi A99999999999, ") + outside},
        // 2^64 + 1: counted in 64 bits it wraps to row 1.
        {"row-wrapping-64-bits", "<row r=\"18446744073709551617\"><c><v>1</v></c></row>", Status::Unreadable,
         QStringLiteral("satır numarası 18446744073709551617, ") + outside},
        {"cell-row-wrapping-64-bits", "<row r=\"1\"><c r=\"A18446744073709551617\"><v>1</v></c></row>",
         Status::Unreadable, QStringLiteral("hücre adresi A1844674407370955161…, ") + outside},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), c.cells}}));
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, c.status) << c.name << " " << read.error.toStdString();
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.name;
        EXPECT_TRUE(read.error.contains(c.said)) << c.name << ": " << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(file))) << c.name;
    }

    // The last place of the worksheet is still a place: a styled blank there is read, as nothing.
    const QString file = path(QStringLiteral("son-hucre.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                                    "<row r=\"1048576\"><c r=\"XFD1048576\" s=\"1\"/>"
                                                                    "</row>"}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.denseRows(), QList<SheetRow>({{N("1")}}));
}

// The builder is the last guard before the sheet's rows are laid out: no place before the first row or column.
TEST(SheetBuilderTest, ANegativeRowOrColumnIsRefused)
{
    const std::pair<int, int> places[] = {{-1, 0}, {0, -1}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MIN, INT_MIN}};
    for (const auto& [row, column] : places) {
        workbook_detail::SheetBuilder builder;
        EXPECT_TRUE(builder.set(2, 3, N("1")));
        EXPECT_FALSE(builder.set(row, column, N("2"))) << row << " " << column;
        EXPECT_FALSE(builder.set(row, column, E)) << row << " " << column;
        const Sheet sheet = builder.build(QStringLiteral("Sayfa1"));
        EXPECT_EQ(sheet.firstRow, 2);
        EXPECT_EQ(sheet.denseRows(), QList<SheetRow>({{N("1")}}));
    }
}

// A part of the zip may inflate only to what a sheet within the limits can need (128 MB), by the size the zip
// says and by the bytes that really come out: the file that inflated its shared strings to 500 MB took 2,6 GB
// and half a minute before it was refused. Each file here is under a megabyte.
TEST_F(WorkbookReaderTest, APartThatInflatesBeyondWhatASheetNeedsIsRefusedAtOnce)
{
    constexpr qint64 MB = 1024 * 1024;
    const QByteArray sharedCell = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const QByteArray head = "<sst><si><t>";
    const QByteArray tail = "</t></si></sst>";
    const QString strings = QStringLiteral("xl/sharedStrings.xml");
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString tooLarge = QStringLiteral("bölümü açıldığında çok büyük");
    // The sheet list and the relationships, as the handmade workbook has them, with a long text after their entries.
    const QString list = QStringLiteral("xl/workbook.xml");
    const QByteArray listHead = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                "<sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/></sheets><x>";
    const QString relationships = QStringLiteral("xl/_rels/workbook.xml.rels");
    const QByteArray relationshipsHead =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/>";
    const struct
    {
        const char* name;
        test::InflatingPart big;
        QString said;
    } cases[] = {
        {"bomb",
         {strings, head, 300 * MB, tail, {}},
         QStringLiteral("\"xl/sharedStrings.xml\" ") + tooLarge +
             QStringLiteral(" (301 MB); bir çalışma kitabının bu bölümü en fazla 128 MB olabilir")},
        // The workbook's lists are a few kilobytes: they may hold 4 MB, by what the zip says or what comes out.
        {"list-said",
         {list, listHead, 10, "</x></workbook>", 4 * MB + 1},
         QStringLiteral("\"xl/workbook.xml\" ") + tooLarge +
             QStringLiteral(" (5 MB); bir çalışma kitabının bu bölümü en fazla 4 MB olabilir")},
        {"list-says-its-bound",
         {relationships, relationshipsHead, 20 * MB, "</Relationships>", 4 * MB},
         QStringLiteral("\"xl/_rels/workbook.xml.rels\" bölümü bozuk")},
        {"sheet-bomb",
         {sheet,
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>",
          200 * MB,
          "</t></is></c></row></sheetData></worksheet>",
          {}},
         QStringLiteral("\"xl/worksheets/sheet1.xml\" ") + tooLarge + QStringLiteral(" (201 MB)")},
        // The size the zip says is checked before anything is inflated: a byte past the limit is refused...
        {"said-one-byte-too-many", {strings, head, 10, tail, 128 * MB + 1}, tooLarge + QStringLiteral(" (129 MB)")},
        // ... and a part that says less than it holds stops where it said, as damaged.
        {"says-less", {strings, head, 300 * MB, tail, 1000}, QStringLiteral("\"xl/sharedStrings.xml\" bölümü bozuk")},
        {"says-the-limit",
         {strings, head, 10, tail, 128 * MB},
         QStringLiteral("\"xl/sharedStrings.xml\" bölümü bozuk")},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(test::writeInflatingXlsx(file, sharedCell, {QStringLiteral("yer")}, c.big)) << c.name;
        EXPECT_LT(QFileInfo(file).size(), MB) << c.name;
        // The read asks after each BytesBetweenAsks inflated: a part inflated whole asks for every one of its bytes.
        qint64 asked = 0;
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++asked > 0; });
        EXPECT_LE(asked, 128 * MB / workbook_detail::BytesBetweenAsks + 4) << c.name;
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable) << c.name;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.name;
        EXPECT_TRUE(read.error.contains(c.said)) << c.name << ": " << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(file))) << c.name;
    }

    // A part made the same way within the limit is read: the maker and the reader agree.
    const QString file = path(QStringLiteral("uzun-metin.xlsx"));
    ASSERT_TRUE(
        test::writeInflatingXlsx(file, sharedCell, {QStringLiteral("yer")}, {strings, head, 3 * MB + 5, tail, {}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.cell(0, 0).value, QString(3 * MB + 5, QLatin1Char('a')));
    // So is a list of almost its bound.
    const QString longList = path(QStringLiteral("uzun-liste.xlsx"));
    ASSERT_TRUE(test::writeInflatingXlsx(longList, sharedCell, {QStringLiteral("yer")},
                                         {list, listHead, 4 * MB - 1000, "</x></workbook>", {}}));
    const WorkbookRead listRead = readWorkbookSheet(longList, QStringLiteral("Sayfa1"));
    ASSERT_EQ(listRead.status, WorkbookRead::Status::Read) << listRead.error.toStdString();
    EXPECT_EQ(listRead.sheet.cell(0, 0).value, QStringLiteral("yer"));
}

// Exactly as many filled cells as a sheet may hold are read, one more is refused. One workbook, written once
// for both cases: "Sinirda" holds 8 000 rows of 250 numbers, "Fazla" the same and one cell below them, so the
// row and column limits stay far off.
class WorkbookCellLimitTest : public ::testing::Test
{
protected:
    static constexpr int Rows = 8000;
    static constexpr int Columns = 250;
    static_assert(Rows * Columns == sheetLimits::MaxCells);

    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_file = new QString(s_dir->filePath(QStringLiteral("iki-milyon.xlsx")));
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // rows go to the file as they are written
        lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(*s_file).constData(), &options);
        for (const char* name : {"Sinirda", "Fazla"}) {
            lxw_worksheet* sheet = workbook_add_worksheet(workbook, name);
            for (lxw_row_t r = 0; r < Rows; ++r) {
                for (lxw_col_t c = 0; c < Columns; ++c)
                    worksheet_write_number(sheet, r, c, double((r + c) % 10), nullptr);
            }
            if (std::string_view(name) == "Fazla")
                worksheet_write_number(sheet, Rows, 0, 7, nullptr);
        }
        s_written = workbook_close(workbook) == LXW_NO_ERROR;
    }

    static void TearDownTestSuite()
    {
        delete s_file;
        delete s_dir;
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString* s_file = nullptr;
    static inline bool s_written = false;
};

TEST_F(WorkbookCellLimitTest, TheLastCellAllowedIsReadAndTheNextRefused)
{
    ASSERT_TRUE(s_written);
    const WorkbookRead read = readWorkbookSheet(*s_file, QStringLiteral("Sinirda"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    ASSERT_EQ(read.sheet.rowCount(), Rows);
    EXPECT_EQ(read.sheet.columnCount, Columns);
    qsizetype cells = 0;
    for (const SparseRow& row : read.sheet.rows)
        cells += row.size();
    EXPECT_EQ(cells, sheetLimits::MaxCells);
    EXPECT_EQ(read.sheet.cell(Rows - 1, Columns - 1), N("8")); // (7 999 + 249) % 10

    const WorkbookRead refused = readWorkbookSheet(*s_file, QStringLiteral("Fazla"));
    EXPECT_EQ(refused.status, WorkbookRead::Status::TooLarge);
    EXPECT_TRUE(refused.sheet.rows.isEmpty());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("\"Fazla\" okunamayacak kadar büyük")))
        << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains(QStringLiteral("ve 2.000.000 dolu hücre olabilir")))
        << refused.error.toStdString();
}

// The XML parser's own English text goes to the log; the user reads Turkish.
TEST_F(WorkbookReaderTest, BrokenXmlIsToldInTurkish)
{
    const QString file = path(QStringLiteral("bozuk-xml.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), "<row><c r=\"A1\" <v>1</v></c></row>"}}));
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
    EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable);
    EXPECT_TRUE(read.error.contains(QStringLiteral("XML yapısı geçersiz"))) << read.error.toStdString();
    for (const char* english : {"Expected", "but got", "Premature", "document"})
        EXPECT_FALSE(read.error.contains(QLatin1String(english), Qt::CaseInsensitive)) << read.error.toStdString();
}

// A file read only in part must never look like a short or empty sheet.
TEST_F(WorkbookReaderTest, AFifoOrADeviceIsRefusedWithoutWaitingOnIt)
{
    // Chosen in the file dialog by name, or behind a link: the read must not wait for a writer that never comes.
    const QString fifo = path(QStringLiteral("boru.xlsx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linked = path(QStringLiteral("bag.xls"));
    ASSERT_TRUE(QFile::link(fifo, linked));
    const QString device = path(QStringLiteral("sifir.xlsx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    // Should the read wait all the same, the FIFO gets a writer that lets it go, so the test ends and fails.
    const FifoWaitWatch watch(fifo);
    for (const QString& name : {fifo, linked, device}) {
        SCOPED_TRACE(name.toStdString());
        const WorkbookRead read = readWorkbookSheet(name, QStringLiteral("Sayfa1"));
        EXPECT_FALSE(watch.waitedOn()) << "the read waited on the FIFO";
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable);
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("Bu dosya bir Excel çalışma kitabı değil")))
            << read.error.toStdString();
    }
}

TEST_F(WorkbookReaderTest, DamagedFilesAreUnreadableNotShort)
{
    QFile original(fixture("urunler-libreoffice.xlsx"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray xlsx = original.readAll();
    QFile xlsOriginal(fixture("urunler-libreoffice.xls"));
    ASSERT_TRUE(xlsOriginal.open(QIODevice::ReadOnly));
    const QByteArray xls = xlsOriginal.readAll();

    // Damage inside the compressed cells of "Sayfa1" (the second sheet's part), just past its local header.
    QByteArray flipped = xlsx;
    const qsizetype part = flipped.indexOf("xl/worksheets/sheet2.xml");
    ASSERT_GT(part, 0);
    for (qsizetype i = part + 60; i < part + 80; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);

    const QString brokenXml = path(QStringLiteral("broken-xml.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(brokenXml, {{QStringLiteral("Sayfa1"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c>"}}));
    const QString badIndex = path(QStringLiteral("bad-index.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(badIndex, {{QStringLiteral("Sayfa1"), "<row><c t=\"s\"><v>3</v></c></row>"}},
                                  {QStringLiteral("tek")}));
    const QString badNumber = path(QStringLiteral("bad-number.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(badNumber, {{QStringLiteral("Sayfa1"), "<row><c><v>on iki</v></c></row>"}}));

    const struct
    {
        const char* name;
        QByteArray content; // written to the file when not empty
        QString file;
    } cases[] = {
        {"truncated.xlsx", xlsx.left(xlsx.size() / 2), {}},
        {"flipped.xlsx", flipped, {}},
        {"truncated.xls", xls.left(xls.size() / 2), {}},
        {"text.xls", QByteArray("Ad;Barkod\nElma;123\n"), {}},
        {"empty.xlsx", QByteArray(), {}},
        {"broken-xml.xlsx", {}, brokenXml},
        {"bad-index.xlsx", {}, badIndex},
        {"bad-number.xlsx", {}, badNumber},
    };
    for (const auto& c : cases) {
        QString file = c.file;
        if (file.isEmpty()) {
            file = path(QString::fromLatin1(c.name));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content);
        }
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable) << c.name << " rows " << read.sheet.rows.size();
        EXPECT_FALSE(read.error.isEmpty()) << c.name;
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(file))) << c.name << read.error.toStdString();
    }
    const WorkbookRead missing = readWorkbookSheet(path(QStringLiteral("yok.xlsx")), QStringLiteral("Sayfa1"));
    EXPECT_EQ(missing.status, WorkbookRead::Status::Unreadable);
}

// A refusal quotes what the file holds as a short piece: a value or a string number of 20 million letters in
// the message froze the import's window for minutes.
TEST_F(WorkbookReaderTest, ALongValueIsQuotedAsAShortPiece)
{
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    const QByteArray head = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"";
    const QByteArray tail = "</v></c></row></sheetData></worksheet>";
    const struct
    {
        const char* name;
        test::InflatingPart big;
        QString said;
    } cases[] = {
        {"long-value", {sheet, head + "><v>", 20000000, tail, {}, "a"}, QStringLiteral("sayı olmayan değer: aaaa")},
        {"long-index",
         {sheet, head + " t=\"s\"><v>", 20000000, tail, {}, "9"},
         QStringLiteral("geçersiz metin numarası: 9999")},
    };
    // In a folder of a long name, which is named by its end.
    const QString folder = path(QStringLiteral("uzun-klasor/").repeated(20));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& c : cases) {
        const QString file = folder + QString::fromLatin1(c.name) + QStringLiteral(".xlsx");
        ASSERT_TRUE(test::writeInflatingXlsx(file, {}, {QStringLiteral("yer")}, c.big)) << c.name;
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable) << c.name;
        EXPECT_TRUE(read.error.contains(c.said)) << c.name << " " << read.error.left(400).toStdString();
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("Excel dosyası okunamadı:\n") +
                                          quotedPath(QDir::toNativeSeparators(file)) + QLatin1Char('\n')))
            << c.name << " " << read.error.left(400).toStdString();
        EXPECT_LT(read.error.size(), 350) << c.name;
    }
}

// The lists a workbook is found by (its relationships, its sheets, its shared strings) are bounded by what a
// workbook within the limits needs: millions of entries took gigabytes and half a minute before the sheet was
// reached. Each file here is a few hundred kilobytes.
TEST_F(WorkbookReaderTest, AWorkbooksListsBeyondWhatItNeedsAreRefused)
{
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray relationshipsHead =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"" +
        rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rIdS\" Type=\"" + rel +
        "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    const QByteArray workbookHead = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                    "xmlns:r=\"" +
                                    rel + "\"><sheets><sheet name=\"Sayfa1\" sheetId=\"1\" r:id=\"rId1\"/>";
    const QString relationships = QStringLiteral("xl/_rels/workbook.xml.rels");
    const QString workbook = QStringLiteral("xl/workbook.xml");
    const QString tooMany = QStringLiteral("bir çalışma kitabının gerektirdiğinden çok fazla ya da çok uzun kayıt var "
                                           "(en fazla 10.000 kayıt, her biri en fazla 1.024 harf)");
    const QByteArray aRelationship = "<Relationship Id=\"rIdX\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    const QByteArray aSheet = "<sheet name=\"Notlar\" sheetId=\"2\" r:id=\"rId1\"/>";
    const struct
    {
        const char* name;
        test::InflatingPart big;
        QString said; // empty: read
    } cases[] = {
        {"relationships",
         {relationships, relationshipsHead, 20000, "</Relationships>", {}, aRelationship},
         QStringLiteral("\"xl/_rels/workbook.xml.rels\" bölümünde ") + tooMany},
        {"relationships-at-the-limit",
         {relationships, relationshipsHead, 9998, "</Relationships>", {}, aRelationship},
         {}},
        {"a-long-target",
         {relationships,
          relationshipsHead + "<Relationship Id=\"rId2\" Type=\"" + rel + "/styles\" Target=\"",
          1025,
          "\"/></Relationships>",
          {},
          "a"},
         QStringLiteral("\"xl/_rels/workbook.xml.rels\" bölümünde ") + tooMany},
        {"sheets",
         {workbook, workbookHead, 20000, "</sheets></workbook>", {}, aSheet},
         QStringLiteral("\"xl/workbook.xml\" bölümünde ") + tooMany},
        {"sheets-at-the-limit", {workbook, workbookHead, 9999, "</sheets></workbook>", {}, aSheet}, {}},
        {"a-long-sheet-name",
         {workbook,
          workbookHead + "<sheet name=\"",
          100000,
          "\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>",
          {},
          "a"},
         QStringLiteral("\"xl/workbook.xml\" bölümünde ") + tooMany},
        {"shared-strings",
         {QStringLiteral("xl/sharedStrings.xml"), "<sst>", 3000000, "</sst>", {}, "<si/>"},
         QStringLiteral("\"xl/sharedStrings.xml\" bölümünde 2.000.000 metinden fazlası var; bir sayfada en fazla "
                        "2.000.000 dolu hücre olabilir.")},
        {"shared-strings-at-the-limit",
         {QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>yer</t></si>", 1999999, "</sst>", {}, "<si/>"},
         {}},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(test::writeInflatingXlsx(file, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                                             {QStringLiteral("yer")}, c.big))
            << c.name;
        EXPECT_LT(QFileInfo(file).size(), 1024 * 1024) << c.name;
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        if (c.said.isEmpty()) {
            ASSERT_EQ(read.status, WorkbookRead::Status::Read) << c.name << " " << read.error.toStdString();
            EXPECT_EQ(read.sheet.denseRows(), QList<SheetRow>({{T("yer")}})) << c.name;
            continue;
        }
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable) << c.name;
        EXPECT_TRUE(read.sheet.rows.isEmpty()) << c.name;
        EXPECT_TRUE(read.error.contains(c.said)) << c.name << ": " << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(file))) << c.name;
    }
}

// Each part is inflated once: the shared strings named by several relationships are read once, and a part named
// for two tasks (a sheet that is the shared strings) is refused, not inflated again.
TEST_F(WorkbookReaderTest, EachPartIsReadOnce)
{
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    const QByteArray sharedStrings = "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                     "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    const struct
    {
        const char* name;
        QByteArray before;
        QByteArray after;
        QString said; // empty: read
    } cases[] = {
        {"strings-named-twice",
         "</Relationships>",
         "<Relationship Id=\"rIdS2\" " + sharedStrings + "</Relationships>",
         {}},
        {"a-sheet-that-is-the-strings", "worksheets/sheet1.xml", "sharedStrings.xml",
         QStringLiteral("\"xl/sharedStrings.xml\" bölümü dosyada birden çok görevle adlandırılmış: dosya bozuk.")},
        {"two-lists-of-strings", "</Relationships>",
         "<Relationship Id=\"rIdS2\" " + QByteArray(sharedStrings).replace("sharedStrings.xml", "strings2.xml") +
             "</Relationships>",
         QStringLiteral("birden çok ortak metin bölümü var")},
    };
    for (const auto& c : cases) {
        const QString made = path(QString::fromLatin1(c.name) + QStringLiteral("-made.xlsx"));
        ASSERT_TRUE(writeHandmadeXlsx(made, {{QStringLiteral("Sayfa1"), "<row><c t=\"s\"><v>0</v></c></row>"}},
                                      {QStringLiteral("tek")}));
        QList<QPair<QString, QByteArray>> parts;
        for (const QString& name : {QStringLiteral("_rels/.rels"), QStringLiteral("xl/workbook.xml"), rels,
                                    QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml")})
            parts.append({name, test::readZipPart(made, name)});
        parts[2].second.replace(c.before, c.after);
        parts.append({QStringLiteral("xl/strings2.xml"), parts.last().second});
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(test::writeZip(file, parts));
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        if (c.said.isEmpty()) {
            ASSERT_EQ(read.status, WorkbookRead::Status::Read) << c.name << " " << read.error.toStdString();
            EXPECT_EQ(read.sheet.denseRows(), QList<SheetRow>({{T("tek")}})) << c.name;
            continue;
        }
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable) << c.name;
        EXPECT_TRUE(read.error.contains(c.said)) << c.name << ": " << read.error.toStdString();
    }
}

// The caller is asked while the parts are inflated, and a read it stops ends there (the import's "İptal").
TEST_F(WorkbookReaderTest, AnXlsxReadStopsWhenTheCallerSaysSo)
{
    const QString file = path(QStringLiteral("uzun.xlsx"));
    ASSERT_TRUE(test::writeInflatingXlsx(
        file, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", {QStringLiteral("yer")},
        {QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>", 120 * 1024 * 1024, "</t></si></sst>", {}, "a"}));
    for (const int stopAt : {1, 3}) {
        int asked = 0;
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++asked < stopAt; });
        EXPECT_EQ(read.status, WorkbookRead::Status::Cancelled) << stopAt;
        EXPECT_EQ(asked, stopAt);
        EXPECT_EQ(read.error,
                  QStringLiteral("Excel dosyasının okunması iptal edildi:\n%1").arg(QDir::toNativeSeparators(file)));
        EXPECT_TRUE(read.sheet.rows.isEmpty());
    }
    // Asked and answered "go on" throughout, the read is whole.
    int asked = 0;
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++asked > 0; });
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.cell(0, 0).value.size(), 120 * 1024 * 1024);
    EXPECT_GT(asked, 1);
}

// A part's markup is bounded before the XML reader sees it: a tag's length, its attributes, the elements open at
// once and the namespaces declared around them (a tag of 80 000 attributes held the import for 12 s, fifteen
// million nested elements took 2,5 GB). Each file here holds one such shape, just at its bound or one past it, in
// the sheet's first row, then 8 MB more: a refusal comes before the rest is inflated, and what is within every
// bound is read, with what looks like markup in quotes, comments, CDATA and instructions passed over.
TEST_F(WorkbookReaderTest, MarkupBeyondItsBoundsIsRefusedBeforeItIsParsed)
{
    using namespace xlsxMarkupLimits;
    const auto attributes = [](int count) {
        QByteArray a;
        for (int i = 0; i < count; ++i)
            a += " a" + QByteArray::number(i) + "=\"\"";
        return a;
    };
    const auto namespaces = [](int count) {
        QByteArray a;
        for (int i = 0; i < count; ++i)
            a += " xmlns:n" + QByteArray::number(i) + "=\"urn:n" + QByteArray::number(i) + "\"";
        return a;
    };
    // The cell A1 ("yer") with more in its tag; its start tag is the given length.
    const auto cell = [](const QByteArray& more) {
        return "<c r=\"A1\" t=\"inlineStr\"" + more + "><is><t>yer</t></is></c>";
    };
    const auto cellOfLength = [&](qint64 length) {
        const QByteArray start = "<c r=\"A1\" t=\"inlineStr\" p=\"";
        return cell(" p=\"" + QByteArray(length - start.size() - 2, 'p') + "\"");
    };
    // worksheet, sheetData, row and c are open around the cell's value: nested elements beside it.
    const auto nested = [](int depth) {
        return "<c r=\"A1\" t=\"inlineStr\"><is><t>yer</t></is>" + QByteArray("<x>").repeated(depth - 4) +
               QByteArray("</x>").repeated(depth - 4) + "</c>";
    };
    // None of these is markup to count: 300 "=", "<x>" and "\"" in quotes, a comment, CDATA and an instruction.
    const QByteArray notMarkup =
        QByteArray("<c r=\"B1\" t=\"inlineStr\" p='\"=>' q=\"") + QByteArray("=>'").repeated(300) +
        "\"><is><t><![CDATA[" + QByteArray("<x a=\"\">").repeated(300) + "]]>" + "</t></is></c><!-- " +
        QByteArray("<x a=b - ").repeated(300) + "--><?pi " + QByteArray("<x a=\"").repeated(300) + "?>";
    const QString tag = QStringLiteral("çok uzun bir XML etiketi var; bir etiket en fazla 1 MB olabilir.");
    const QString many =
        QStringLiteral("çok fazla niteliği olan bir XML etiketi var; bir etikette en fazla 256 nitelik "
                       "olabilir.");
    const QString deep = QStringLiteral("XML öğeleri çok derin iç içe; en fazla 256 düzey olabilir.");
    const QString spaces = QStringLiteral("bir XML öğesinde çok fazla ad alanı tanımlı; bir öğede en fazla 32 ad alanı "
                                          "geçerli olabilir.");
    const QString declaration =
        QStringLiteral("bir belge türü tanımı ya da bildirim (<!…>) var; çalışma kitaplarında bulunmaz.");
    const struct
    {
        const char* name;
        QByteArray prolog; // before the root
        QByteArray row;
        QString said; // empty: read
    } cases[] = {
        {"attributes-at-the-bound", {}, cell(attributes(MaxTagAttributes - 2)), {}},
        {"attributes-past-the-bound", {}, cell(attributes(MaxTagAttributes - 1)), many},
        {"tag-at-the-bound", {}, cellOfLength(MaxTagBytes), {}},
        {"tag-past-the-bound", {}, cellOfLength(MaxTagBytes + 1), tag},
        {"depth-at-the-bound", {}, nested(MaxDepth), {}},
        {"depth-past-the-bound", {}, nested(MaxDepth + 1), deep},
        // The sheet's root declares one.
        {"namespaces-at-the-bound", {}, cell(namespaces(MaxNamespacesInScope - 1)), {}},
        {"namespaces-past-the-bound", {}, cell(namespaces(MaxNamespacesInScope)), spaces},
        {"not-markup",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!-- <worksheet> -->",
         cell(attributes(MaxTagAttributes - 2)) + notMarkup,
         {}},
        // No workbook part holds one; this one would make the reader expand its entity.
        {"doctype", "<!DOCTYPE worksheet [<!ENTITY e \"yer\">]>", "<c r=\"A1\" t=\"inlineStr\"><is><t>&e;</t></is></c>",
         declaration},
    };
    // Each shape in UTF-8 and in UTF-16 of either byte order, with its mark and without: a part scanned in the
    // wrong byte order would see no tag at all.
    const struct
    {
        const char* name;
        Utf16 form;
        bool mark;
    } forms[] = {
        {"utf-8", Utf16::None, false},          {"utf-16le-mark", Utf16::LE, true},
        {"utf-16be-mark", Utf16::BE, true},     {"utf-16be-no-mark", Utf16::BE, false},
        {"utf-16le-no-mark", Utf16::LE, false},
    };
    constexpr qint64 More = 8 * 1024 * 1024;
    for (const auto& form : forms) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(form.name) + " " + c.name);
            const QByteArray prolog =
                form.form == Utf16::None ? c.prolog : QByteArray(c.prolog).replace("UTF-8", "UTF-16");
            const QByteArray head = prolog +
                                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                                    "main\"><sheetData><row r=\"1\">" +
                                    c.row + "</row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>";
            const QByteArray tail = "</t></is></c></row></sheetData></worksheet>";
            const auto encoded = [&](const QByteArray& utf8, bool first) {
                return inUtf16(utf8, form.form, first && form.mark);
            };
            const QString file =
                path(QString::fromLatin1(form.name) + QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
            ASSERT_TRUE(test::writeInflatingXlsx(file, {}, {},
                                                 {QStringLiteral("xl/worksheets/sheet1.xml"),
                                                  encoded(head, true),
                                                  More,
                                                  encoded(tail, false),
                                                  {},
                                                  encoded("a", false)}));
            EXPECT_LT(QFileInfo(file).size(), 1024 * 1024);
            qint64 asked = 0;
            const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++asked > 0; });
            if (c.said.isEmpty()) {
                EXPECT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
                EXPECT_EQ(read.sheet.cell(0, 0), T("yer"));
                EXPECT_EQ(read.sheet.cell(1, 0).value.size(), More);
                continue;
            }
            EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable);
            EXPECT_TRUE(read.sheet.rows.isEmpty());
            EXPECT_EQ(read.error,
                      QStringLiteral("Excel dosyası okunamadı:\n%1\n\"xl/worksheets/sheet1.xml\" bölümünde %2 "
                                     "Dosya bozuk ya da bir ürün listesi değil.")
                          .arg(quotedPath(QDir::toNativeSeparators(file)), c.said));
            // Refused within the first pieces inflated: the 8 MB after it never were.
            EXPECT_LE(asked * workbook_detail::BytesBetweenAsks, 3 * MaxTagBytes) << asked;
        }
    }
}

// The XML reader decodes what a part's declaration names, EBCDIC among it, where the markup scan saw no tag: 100 000
// attributes on a cell held the import 29 s, 15 million nested elements took 2,47 GB, a DOCTYPE's entity was
// expanded. The encoding is decided as the reader decides it (the byte order mark, the first bytes, the
// declaration): UTF-8 and UTF-16 in either byte order, with or without its mark, are read, and anything else, or
// a mark and a declaration that disagree, is refused by its name before the reader sees a byte.
TEST_F(WorkbookReaderTest, APartIsReadInUtf8OrUtf16AndRefusedInAnyOtherEncoding)
{
    const auto declaration = [](const char* encoding) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\" standalone=\"yes\"?>\r\n";
    };
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // Letters of two bytes, three and four (a surrogate pair in UTF-16), the long text cut at every place between
    // the pieces the part is read in.
    const QString word = QStringLiteral("Çikolata İÇECEK ğüşöı \U0001D11E");
    const QString longText = QStringLiteral("Ş\U0001D11Eab").repeated(40000);
    // More elements than the scan would take for levels if it followed UTF-16 as bytes.
    QByteArray rows;
    for (int r = 3; r < 300; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    const QByteArray sheet = "<worksheet xmlns=\"" + main +
                             "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + word.toUtf8() +
                             "</t></is></c><c r=\"B1\"><v>12.5</v></c></row><row r=\"2\"><c r=\"A2\" "
                             "t=\"inlineStr\"><is><t>" +
                             longText.toUtf8() + "</t></is></c></row>" + rows + "</sheetData></worksheet>";
    // The costly shapes: a cell of many attributes, nesting past the bound, an entity declared.
    const auto costly = [&](const QByteArray& inside) {
        return "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\">" + inside + "</row></sheetData></worksheet>";
    };
    QByteArray attributes = "<c r=\"A1\" t=\"inlineStr\"";
    for (int i = 0; i < 2 * xlsxMarkupLimits::MaxTagAttributes; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    attributes += "><is><t>yer</t></is></c>";
    const QByteArray deep = "<c r=\"A1\" t=\"inlineStr\"><is><t>yer</t></is>" +
                            QByteArray("<x>").repeated(2 * xlsxMarkupLimits::MaxDepth) +
                            QByteArray("</x>").repeated(2 * xlsxMarkupLimits::MaxDepth) + "</c>";
    const QByteArray entity =
        "<!DOCTYPE worksheet [<!ENTITY e \"yer\">]>" + costly("<c r=\"A1\" t=\"inlineStr\"><is><t>&e;</t></is></c>");
    const auto other = [](const char* encoding) {
        return QStringLiteral("\"xl/worksheets/sheet1.xml\" bölümü \"%1\" kodlamasıyla yazılmış; yalnızca UTF-8, "
                              "UTF-16 ve tek baytlık kodlamalar (ISO-8859-9, windows-1254 gibi) okunur (hesap tablosu "
                              "programları UTF-8 yazar).")
            .arg(QLatin1String(encoding));
    };
    const auto disagree = [](const char* bytes, const char* declared) {
        return QStringLiteral("\"xl/worksheets/sheet1.xml\" bölümü %1 ile yazılmış, ama XML bildirimi \"%2\" diyor.")
            .arg(QLatin1String(bytes), QLatin1String(declared));
    };
    const QString broken = QStringLiteral("\"xl/worksheets/sheet1.xml\" bölümü bozuk: içindeki XML yapısı geçersiz");
    const struct
    {
        const char* name;
        QByteArray part;
        QString said; // empty: read
    } cases[] = {
        // As a spreadsheet program's sample was written: UTF-16LE declared, no mark.
        {"utf-16le-no-mark", inUtf16(declaration("UTF-16LE") + sheet, Utf16::LE, false), {}},
        {"utf-16le-no-mark-undeclared", inUtf16(sheet, Utf16::LE, false), {}},
        {"utf-16le-mark", inUtf16(declaration("utf-16") + sheet, Utf16::LE, true), {}},
        {"utf-16be-no-mark", inUtf16(declaration("UTF-16") + sheet, Utf16::BE, false), {}},
        {"utf-16be-no-mark-undeclared", inUtf16(sheet, Utf16::BE, false), {}},
        {"utf-16be-mark", inUtf16(declaration("UTF-16BE") + sheet, Utf16::BE, true), {}},
        {"utf-8-mark", "\xEF\xBB\xBF" + declaration("utf-8") + sheet, {}},
        {"utf-8-single-quotes", "<?xml version='1.0' encoding = 'UTF8'?>" + sheet, {}},
        // EBCDIC, the declaration in ASCII as the XML reader reads it, each costly shape after it.
        {"ebcdic-attributes",
         "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + inEbcdic(costly(attributes).toStdString()), other("IBM037")},
        {"ebcdic-deep", "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + inEbcdic(costly(deep).toStdString()),
         other("IBM037")},
        {"ebcdic-entity", "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + inEbcdic(entity.toStdString()),
         other("IBM037")},
        {"ebcdic-turkish", "<?xml version='1.0' encoding='IBM1026'?>" + inEbcdic(costly(attributes).toStdString()),
         other("IBM1026")},
        {"utf-32", QByteArray("\xFF\xFE\0\0", 4) + inUtf16(sheet, Utf16::LE, false), other("UTF-32")},
        // The bytes and the declaration disagree.
        {"utf-8-declared-utf-16", declaration("UTF-16") + costly(attributes), disagree("UTF-8", "UTF-16")},
        {"utf-8-mark-declared-utf-16", "\xEF\xBB\xBF" + declaration("UTF-16") + sheet, disagree("UTF-8", "UTF-16")},
        {"utf-16le-mark-declared-be", inUtf16(declaration("UTF-16BE") + sheet, Utf16::LE, true),
         disagree("UTF-16LE", "UTF-16BE")},
        {"utf-16be-declared-utf-8", inUtf16(declaration("UTF-8") + sheet, Utf16::BE, false),
         disagree("UTF-16BE", "UTF-8")},
        // A declaration anywhere but at the start is no declaration to the reader: it is broken XML.
        {"second-declaration",
         declaration("UTF-8") + "<?xml version=\"1.0\" encoding=\"IBM037\"?>" +
             inEbcdic(costly(attributes).toStdString()),
         broken},
        {"blank-before-declaration",
         "  <?xml version=\"1.0\" encoding=\"IBM037\"?>" + inEbcdic(costly(attributes).toStdString()), broken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(
            test::writeInflatingXlsx(file, {}, {}, {QStringLiteral("xl/worksheets/sheet1.xml"), c.part, 0, {}}));
        qint64 asked = 0;
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++asked > 0; });
        if (c.said.isEmpty()) {
            EXPECT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
            EXPECT_EQ(read.sheet.rowCount(), 299);
            EXPECT_EQ(read.sheet.cell(0, 0), SheetCell::text(word));
            EXPECT_EQ(read.sheet.cell(0, 1), N("12.5"));
            EXPECT_TRUE(read.sheet.cell(1, 0) == SheetCell::text(longText));
            continue;
        }
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable);
        EXPECT_TRUE(read.sheet.rows.isEmpty());
        const QString start =
            QStringLiteral("Excel dosyası okunamadı:\n%1\n%2").arg(quotedPath(QDir::toNativeSeparators(file)), c.said);
        if (c.said == broken) // where the XML reader stopped: the line
            EXPECT_TRUE(read.error.startsWith(start)) << read.error.toStdString();
        else
            EXPECT_EQ(read.error.toStdString(),
                      (start + QStringLiteral(" Dosya bozuk ya da bir ürün listesi değil.")).toStdString());
    }
}

// A part declared in a single-byte encoding, as older writers made them, is read as the XML reader reads it: its
// bytes are made UTF-8 before the markup scan, so every bound holds on them as on UTF-8. Encodings of several bytes
// a letter, or whose ASCII is not ASCII, stay refused; so does a UTF-8 mark before such a declaration.
TEST_F(WorkbookReaderTest, APartInASingleByteEncodingIsReadWithinTheBounds)
{
    const QString word = QStringLiteral("Çikolata İÇECEK ğüşöı Şeker");
    const QString longText = QStringLiteral("Şğİ").repeated(60000); // cut between the pieces the part comes in
    const auto part = [&](const char* encoding, const QByteArray& inside) {
        QStringEncoder encoder(encoding);
        const QString sheet =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<worksheet "
                           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>")
                .arg(QLatin1String(encoding)) +
            QString::fromUtf8(inside) + QStringLiteral("</sheetData></worksheet>");
        return QByteArray(encoder(sheet));
    };
    const QByteArray cells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + word.toUtf8() +
                             "</t></is></c><c r=\"B1\"><v>12.5</v></c></row><row r=\"2\"><c r=\"A2\" "
                             "t=\"inlineStr\"><is><t>" +
                             longText.toUtf8() + "</t></is></c></row>";
    QByteArray attributes = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"";
    for (int i = 0; i < 2 * xlsxMarkupLimits::MaxTagAttributes; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    attributes += "><is><t>yer</t></is></c></row>";
    const QString manyAttributes = QStringLiteral("\"xl/worksheets/sheet1.xml\" bölümünde çok fazla niteliği olan bir "
                                                  "XML etiketi var; bir etikette en fazla 256 nitelik olabilir.");
    const auto other = [](const char* encoding) {
        return QStringLiteral("\"xl/worksheets/sheet1.xml\" bölümü \"%1\" kodlamasıyla yazılmış; yalnızca UTF-8, "
                              "UTF-16 ve tek baytlık kodlamalar (ISO-8859-9, windows-1254 gibi) okunur (hesap tablosu "
                              "programları UTF-8 yazar).")
            .arg(QLatin1String(encoding));
    };
    const struct
    {
        const char* name;
        QByteArray part;
        QString said; // empty: read
    } cases[] = {
        {"windows-1254", part("windows-1254", cells), {}},
        {"iso-8859-9", part("ISO-8859-9", cells), {}},
        {"latin5", part("latin5", cells), {}},
        {"windows-1254-attributes", part("windows-1254", attributes), manyAttributes},
        {"iso-8859-9-attributes", part("ISO-8859-9", attributes), manyAttributes},
        {"utf-8-mark-windows-1254", "\xEF\xBB\xBF" + part("windows-1254", cells), other("windows-1254")},
        {"shift-jis", part("Shift_JIS", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"), other("Shift_JIS")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(
            test::writeInflatingXlsx(file, {}, {}, {QStringLiteral("xl/worksheets/sheet1.xml"), c.part, 0, {}}));
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        if (c.said.isEmpty()) {
            ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
            EXPECT_EQ(read.sheet.cell(0, 0), SheetCell::text(word));
            EXPECT_EQ(read.sheet.cell(0, 1), N("12.5"));
            EXPECT_TRUE(read.sheet.cell(1, 0) == SheetCell::text(longText));
            continue;
        }
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable);
        EXPECT_EQ(read.error.toStdString(),
                  QStringLiteral("Excel dosyası okunamadı:\n%1\n%2 Dosya bozuk ya da bir ürün listesi değil.")
                      .arg(quotedPath(QDir::toNativeSeparators(file)), c.said)
                      .toStdString());
    }
}

// The parser's work for the whole read is bounded by what a sheet at the limits needs: its elements, its
// attributes and the pairs of attributes in one tag in all the parts read, each just at its bound and one past it
// (the lists and the sheet's first cell hold 13 elements, 17 attributes and 11 pairs before these).
TEST_F(WorkbookReaderTest, TheMarkupOfTheWholeReadIsBounded)
{
    using namespace xlsxMarkupLimits;
    constexpr qint64 ElementsBefore = 13;
    constexpr qint64 AttributesBefore = 17;
    constexpr qint64 PairsBefore = 11;
    const QByteArray head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>yer</t></is></c></row></sheetData>";
    const auto tag = [](qint64 attributes) {
        QByteArray a = "<x";
        for (qint64 i = 0; i < attributes; ++i)
            a += " a" + QByteArray::number(i) + "=\"\"";
        return a + "/>";
    };
    const qint64 attributes = MaxAttributesInAll - AttributesBefore;
    // Tags of the most attributes, then tags of two (one pair each) to the bound.
    const qint64 pairs = MaxAttributePairsInAll - PairsBefore;
    const qint64 widest = MaxTagAttributes * (MaxTagAttributes - 1) / 2;
    const QString much = QStringLiteral("bir çalışma kitabının gerektirdiğinden çok fazla XML öğesi ya da niteliği var "
                                        "(dosyanın okunan bölümlerinde en fazla 16.000.000 öğe, 16.000.000 nitelik ve "
                                        "bir etiketteki niteliklerden 64.000.000 çift olabilir).");
    const struct
    {
        const char* name;
        QByteArray unit;
        qint64 count;
        QByteArray last;
        bool read;
    } cases[] = {
        {"elements-at-the-bound", "<x/>", MaxElementsInAll - ElementsBefore, {}, true},
        {"elements-past-the-bound", "<x/>", MaxElementsInAll - ElementsBefore + 1, {}, false},
        {"attributes-at-the-bound", tag(4), attributes / 4, tag(attributes % 4), true},
        {"attributes-past-the-bound", tag(4), attributes / 4, tag(attributes % 4 + 1), false},
        {"pairs-at-the-bound", tag(MaxTagAttributes), pairs / widest, tag(2).repeated(pairs % widest), true},
        {"pairs-past-the-bound", tag(MaxTagAttributes), pairs / widest, tag(2).repeated(pairs % widest + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(test::writeInflatingXlsx(
            file, {}, {},
            {QStringLiteral("xl/worksheets/sheet1.xml"), head, c.count, c.last + "</worksheet>", {}, c.unit}));
        EXPECT_LT(QFileInfo(file).size(), 1024 * 1024);
        const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"));
        if (c.read) {
            ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
            EXPECT_EQ(read.sheet.cell(0, 0), T("yer"));
            continue;
        }
        EXPECT_EQ(read.status, WorkbookRead::Status::Unreadable);
        EXPECT_TRUE(read.error.endsWith(QStringLiteral("\"xl/worksheets/sheet1.xml\" bölümünde ") + much +
                                        QStringLiteral(" Dosya bozuk ya da bir ürün listesi değil.")))
            << read.error.toStdString();
    }
}

// The caller is asked after every BytesBetweenAsks inflated and every CellsBetweenAsks steps of the sheet's
// build (it took seconds at the limits, with no ask), so the window answers throughout; stopped at any of them,
// the read stops there.
TEST_F(WorkbookReaderTest, TheCallerIsAskedForTheBytesAndTheCells)
{
    const int cells = 600000;
    QByteArray sheet;
    for (int r = 1; r <= cells / 10; ++r) {
        sheet += "<row>";
        for (int c = 0; c < 10; ++c)
            sheet += "<c><v>" + QByteArray::number(c) + "</v></c>";
        sheet += "</row>";
    }
    const QString file = path(QStringLiteral("hucreler.xlsx"));
    ASSERT_TRUE(writeHandmadeXlsx(file, {{QStringLiteral("Sayfa1"), sheet}}));
    qint64 asked = 0;
    const WorkbookRead read = readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++asked > 0; });
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    EXPECT_EQ(read.sheet.rowCount(), cells / 10);
    // The cells in order take two steps each: their bounds, their rows.
    const qint64 forBytes = sheet.size() / workbook_detail::BytesBetweenAsks;
    const qint64 forCells = 2 * cells / workbook_detail::SheetBuilder::CellsBetweenAsks;
    EXPECT_GE(asked, forBytes + forCells) << forBytes << " " << forCells;
    EXPECT_LE(asked, forBytes + forCells + 4) << forBytes << " " << forCells;

    // Stopped at the first ask, in the middle, or at the last (in the build), the read stops.
    for (const qint64 stopAt : {qint64(1), asked / 2, asked}) {
        qint64 again = 0;
        const WorkbookRead stopped =
            readWorkbookSheet(file, QStringLiteral("Sayfa1"), [&] { return ++again < stopAt; });
        EXPECT_EQ(stopped.status, WorkbookRead::Status::Cancelled) << stopAt;
        EXPECT_EQ(again, stopAt);
        EXPECT_TRUE(stopped.sheet.rows.isEmpty());
    }
}

// Cells out of order are put in order (a repeated one keeping its later value) and the build asks as it goes:
// stopped at its asks, it gives nothing.
TEST(SheetBuilderTest, TheBuildAsksAsItPutsTheCellsInOrder)
{
    const int rows = 3000;
    const int columns = 50;
    const auto fill = [&](workbook_detail::SheetBuilder& builder) {
        for (int r = rows - 1; r >= 0; --r) {
            for (int c = columns - 1; c >= 0; --c)
                ASSERT_TRUE(builder.set(r + 2, c + 1, N(QByteArray::number(r * columns + c).constData())));
        }
        ASSERT_TRUE(builder.set(2, 1, T("sonra")));
    };
    workbook_detail::SheetBuilder builder;
    fill(builder);
    qint64 asked = 0;
    const std::optional<Sheet> sheet = builder.build(QStringLiteral("Sayfa1"), [&] { return ++asked > 0; });
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->firstRow, 2);
    EXPECT_EQ(sheet->columnCount, columns);
    ASSERT_EQ(sheet->rowCount(), rows);
    EXPECT_EQ(sheet->cell(0, 0), T("sonra"));
    EXPECT_EQ(sheet->cell(0, 1), N("1"));
    EXPECT_EQ(sheet->cell(rows - 1, columns - 1), N(QByteArray::number(rows * columns - 1).constData()));
    for (const SparseRow& row : sheet->rows) {
        ASSERT_EQ(row.size(), columns);
        for (int c = 0; c < columns; ++c)
            ASSERT_EQ(row.at(c).column, c);
    }
    // Each cell: its bounds, two passes of each of the two orderings, its row.
    const qint64 steps = 6 * qint64(rows * columns + 1);
    EXPECT_EQ(asked, steps / workbook_detail::SheetBuilder::CellsBetweenAsks);

    for (const qint64 stopAt : {qint64(1), asked}) {
        workbook_detail::SheetBuilder stopped;
        fill(stopped);
        qint64 again = 0;
        EXPECT_FALSE(stopped.build(QStringLiteral("Sayfa1"), [&] { return ++again < stopAt; })) << stopAt;
        EXPECT_EQ(again, stopAt);
    }
}
} // namespace
} // namespace karven
