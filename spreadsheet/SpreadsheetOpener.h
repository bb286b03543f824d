#pragma once

#include "spreadsheet/SheetCell.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QList>
#include <QString>

namespace karven {

// Hands a written workbook to the desktop's spreadsheet program, in place of the original's Excel automation.
// Tests install a fake that records what would have been opened.
class SpreadsheetOpener
{
public:
    virtual ~SpreadsheetOpener() = default;
    // False and a Turkish error when no program could be started for the file.
    virtual bool open(const QString& path, QString* error) = 0;

    // The opener in force: the desktop's handler unless one was installed.
    static SpreadsheetOpener& instance();
    // Installs an opener (the caller keeps ownership); nullptr puts the desktop's back.
    static void setInstance(SpreadsheetOpener* opener);
};

// A new, unused path "<folder>/<baseName>-XXXXXX.xlsx" for a workbook the user is to see and save where he
// likes; the folder is "KARVEN" in the system's temporary folder unless set. Empty, with error set, when no
// file can be made there. An empty file holds the name; the next new workbook's clean-up of the folder removes it
// if nothing was written there by then (what a killed write leaves), and never a written workbook.
QString newWorkbookPath(const QString& baseName, QString* error);
// Tests keep the workbooks in their own folder; empty goes back to the default.
void setWorkbookFolder(const QString& folder);

// Writes the rows as a new workbook (one sheet, sheetName) under a new path for baseName and gives that path.
// Empty with a Turkish error when it could not be written, or with none when rowsWritten stopped it (see
// writeWorkbook); no file is left then. The name is held while the workbook is written: a write killed meanwhile
// leaves its empty file for the next one's clean-up.
QString writeNewWorkbook(const QString& baseName, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                         const RowsWritten& rowsWritten = {});

// Writes the rows as a new workbook (see writeNewWorkbook) and opens it with the spreadsheet program. False
// with a Turkish error when it could not be written or opened.
bool showNewWorkbook(const QString& baseName, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                     const RowsWritten& rowsWritten = {});

} // namespace karven
