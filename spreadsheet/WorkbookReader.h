#pragma once

#include "spreadsheet/SheetCell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace karven {

// One worksheet's cells from its first used row and column to its last used ones: every row as long as the
// widest, blank rows inside kept, blank rows and columns around the cells left out.
struct Sheet
{
    QString name;
    QList<SheetRow> rows;
    int columnCount = 0;
};

struct WorkbookRead
{
    enum class Status {
        Read,      // sheet holds the worksheet
        NoSheet,   // the workbook was read and has no worksheet of that name
        Unreadable // not a workbook, damaged, protected, or not wholly read: error says why
    };

    Status status = Status::Unreadable;
    Sheet sheet;
    QStringList sheetNames; // in the workbook's order, when they could be read
    QString error;          // Turkish, names the file
};

// Reads the worksheet named sheetName (letter case not regarded) of an Excel workbook. The format comes from
// the file's first bytes, not its name: .xlsx (a zip of XML) or .xls (Excel 97-2003). A file that is read only
// in part is Unreadable, never a short sheet.
WorkbookRead readWorkbookSheet(const QString& path, const QString& sheetName);

namespace workbook_detail {
// The two formats; each fills result, leaving its status Unreadable with an error on failure.
void readXlsx(const QString& path, const QString& sheetName, WorkbookRead& result);
void readXls(const QString& path, const QString& sheetName, WorkbookRead& result);

// Builds the dense sheet from cells keyed by zero-based row and column.
class SheetBuilder
{
public:
    void set(int row, int column, SheetCell cell);
    Sheet build(const QString& name) const;

private:
    struct Placed
    {
        int row;
        int column;
        SheetCell cell;
    };
    QList<Placed> m_cells;
};
} // namespace workbook_detail

} // namespace karven
