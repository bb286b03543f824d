#pragma once

#include "spreadsheet/SheetCell.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace karven {

// A cell present in a row, with its column counted from the sheet's first used column.
struct PlacedCell
{
    int column = 0;
    SheetCell cell;

    bool operator==(const PlacedCell&) const = default;
};
using SparseRow = QList<PlacedCell>;

// One worksheet's cells from its first used row and column to its last used ones, blank rows inside kept, blank
// rows and columns around the cells left out. Only the cells present are held (each row its non-empty cells in
// column order), so a stray cell far to the right costs one cell, not a row of blanks.
struct Sheet
{
    QString name;
    QList<SparseRow> rows;
    int columnCount = 0;
    int firstRow = 0; // the worksheet's row (from 0) of rows' first

    int rowCount() const { return int(rows.size()); }
    // The cell at a row and column; an empty one where nothing is.
    const SheetCell& cell(int row, int column) const;
    // Every row as long as the widest: for small sheets (tests, writing back).
    QList<SheetRow> denseRows() const;
    static Sheet fromRows(const QList<SheetRow>& rows, const QString& name = QString());
};

// The largest sheet the program reads: a shop's product list is far below it, and beyond it a sheet would
// hold the window for minutes and take memory by the gigabyte.
namespace sheetLimits {
inline constexpr int MaxRows = 200000;
inline constexpr int MaxColumns = 256; // up to column IV
inline constexpr int MaxCells = 2000000;
} // namespace sheetLimits

// The most one part of the zip may inflate to, by its size in the zip's directory and by the bytes it really
// gives. A sheet at the limits (2 000 000 cells, sheetLimits) as Excel writes it, about 45 bytes a cell with its
// address, style and value, and its rows, comes to about 100 MB; its shared strings hold at most as many texts,
// and a product list's names come to a few megabytes. A larger part is a damaged or hostile file. The bound
// also bounds the memory: the parts are parsed as they are inflated and never held whole, each at most once, and
// the texts kept take at most about five bytes for each byte of XML (a short text's own allocation and its place
// in the list), so the shared strings and the sheet's cells together stay under about 1 GB.
namespace xlsxPartLimits {
inline constexpr qint64 MaxPartSize = 128ll * 1024 * 1024;
// The workbook's lists (its relationships and its sheets) come to a few kilobytes as spreadsheet programs write
// them, and their entries are bounded anyway: a larger list part is damaged or hostile, and its markup would cost
// the parser seconds before the sheet is reached.
inline constexpr qint64 MaxListPartSize = 4ll * 1024 * 1024;
} // namespace xlsxPartLimits

// What one part of an .xlsx may hold, checked on its bytes as they are inflated, before the XML reader sees them.
// Qt's reader compares a tag's attributes pairwise, keeps a frame per open element and looks a prefix up through
// every namespace declared around it, each in one step that never comes back to ask the caller: a tag of 80 000
// attributes held the window for 12 seconds, fifteen million nested elements took 2,5 GB. Spreadsheet programs
// write tags of a few hundred bytes with at most about twenty attributes, nest about ten levels deep and declare
// about ten namespaces on a part's root; the bounds are far above that. The elements and attributes of the whole
// read are bounded too: the parser takes about as long for each as for a hundred bytes of text.
namespace xlsxMarkupLimits {
inline constexpr qint64 MaxTagBytes = 1024 * 1024; // from "<" to ">"
inline constexpr int MaxTagAttributes = 256;
inline constexpr int MaxDepth = 256; // elements open at once
inline constexpr int MaxNamespacesInScope = 32;
// The parser's work for the whole read, counted over every part it reads: a sheet at the limits with a shared
// text for each cell needs about 8 million elements (row, c and v; si and t) and 10 million attributes (a cell's
// r, s and t, a row's r, spans and heights, a text's xml:space).
inline constexpr qint64 MaxElementsInAll = 16000000;
inline constexpr qint64 MaxAttributesInAll = 16000000;
// The parser compares each attribute with those before it in its tag: about 8 million such pairs for the sheet
// at the limits (three attributes a cell, five or six a row).
inline constexpr qint64 MaxAttributePairsInAll = 64000000;
} // namespace xlsxMarkupLimits

struct WorkbookRead
{
    enum class Status {
        Read,       // sheet holds the worksheet
        NoSheet,    // the workbook was read and has no worksheet of that name
        TooLarge,   // the worksheet goes beyond the limits above; reading stopped there
        Unreadable, // not a workbook, damaged, protected, or not wholly read: error says why
        Cancelled   // the caller stopped the read
    };

    Status status = Status::Unreadable;
    Sheet sheet;
    QStringList sheetNames; // in the workbook's order, when they could be read
    QString error;          // Turkish, names the file
};

// Asked over and over while a workbook is read, at least every 50 ms: false stops the read (an .xls's reader, a
// process of its own, see XlsReaderProcess.h, is ended) and the read is Cancelled. A window answers it with its
// progress.
using KeepGoing = std::function<bool()>;

// Reads the worksheet named sheetName (letter case not regarded) of an Excel workbook. The format comes from
// the file's first bytes, not its name: .xlsx (a zip of XML) or .xls (Excel 97-2003). A file that is read only
// in part is Unreadable, never a short sheet.
WorkbookRead readWorkbookSheet(const QString& path, const QString& sheetName, const KeepGoing& keepGoing = {});

namespace workbook_detail {
// An .xlsx read asks the caller whether to go on after this many bytes are inflated (and so scanned and parsed):
// counted, not timed, so that a file asks the same way on every machine. Within the markup limits the parser
// takes far less than 100 ms for them.
inline constexpr qint64 BytesBetweenAsks = 64 * 1024;

// The two formats; each fills result, leaving its status Unreadable with an error on failure.
void readXlsx(const QString& path, const QString& sheetName, WorkbookRead& result, const KeepGoing& keepGoing);
void readXls(const QString& path, const QString& sheetName, WorkbookRead& result, const KeepGoing& keepGoing);

// Collects the cells of a worksheet keyed by zero-based row and column and builds the sheet of them. A cell
// beyond the limits, or at a negative row or column, is refused, and the reader stops. The readers check their
// file's row and column numbers before: a refusal here means the limits.
class SheetBuilder
{
public:
    [[nodiscard]] bool set(int row, int column, SheetCell cell);
    Sheet build(const QString& name);
    // The same, asking keepGoing after every CellsBetweenAsks steps over the cells (a sheet at the limits takes
    // a few of them for each cell); nothing when it said to stop.
    std::optional<Sheet> build(const QString& name, const KeepGoing& keepGoing);
    static constexpr int CellsBetweenAsks = 1 << 16;

    struct Placed
    {
        int row;
        int column;
        SheetCell cell;
    };

private:
    QList<Placed> m_cells;
};
} // namespace workbook_detail

} // namespace karven

// A sheet at the limits holds two million cells: their list grows by moving its bytes.
Q_DECLARE_TYPEINFO(karven::workbook_detail::SheetBuilder::Placed, Q_RELOCATABLE_TYPE);
