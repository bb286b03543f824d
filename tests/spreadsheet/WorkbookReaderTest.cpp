#include "WorkbookFiles.h"

#include "spreadsheet/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string_view>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

namespace karven {
namespace {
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

} // namespace
} // namespace karven
