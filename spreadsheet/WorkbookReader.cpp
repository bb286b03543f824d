#include "spreadsheet/WorkbookReader.h"

#include "platform/ShopDatabaseFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>

namespace karven {

namespace {

const QByteArray ZipSignature("PK\x03\x04", 4);
const QByteArray OleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

WorkbookRead readWorkbookSheet(const QString& path, const QString& sheetName)
{
    WorkbookRead result;
    const QString shown = QDir::toNativeSeparators(path);
    if (!refuseShopDatabaseFile(path, &result.error))
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Excel dosyası açılamadı:\n%1\n%2").arg(shown, file.errorString());
        return result;
    }
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(ZipSignature)) {
        workbook_detail::readXlsx(path, sheetName, result);
    } else if (head == OleSignature) {
        workbook_detail::readXls(path, sheetName, result);
    } else {
        result.error = QStringLiteral("Bu dosya bir Excel çalışma kitabı değil (.xlsx ya da .xls):\n%1").arg(shown);
        return result;
    }
    if (result.status == WorkbookRead::Status::NoSheet) {
        result.error = QStringLiteral("Excel dosyasında \"%1\" adlı sayfa bulunamadı:\n%2").arg(sheetName, shown);
    } else if (result.status == WorkbookRead::Status::Unreadable) {
        result.error = QStringLiteral("Excel dosyası okunamadı:\n%1\n%2").arg(shown, result.error);
    }
    return result;
}

namespace workbook_detail {

void SheetBuilder::set(int row, int column, SheetCell cell)
{
    if (!cell.isEmpty())
        m_cells.append({row, column, std::move(cell)});
}

Sheet SheetBuilder::build(const QString& name) const
{
    Sheet sheet;
    sheet.name = name;
    if (m_cells.isEmpty())
        return sheet;
    int firstRow = INT_MAX, lastRow = 0, firstColumn = INT_MAX, lastColumn = 0;
    for (const Placed& p : m_cells) {
        firstRow = std::min(firstRow, p.row);
        lastRow = std::max(lastRow, p.row);
        firstColumn = std::min(firstColumn, p.column);
        lastColumn = std::max(lastColumn, p.column);
    }
    sheet.columnCount = lastColumn - firstColumn + 1;
    sheet.rows.resize(lastRow - firstRow + 1, SheetRow(sheet.columnCount));
    // A cell given twice keeps its later value, as a writer that repeats one means.
    for (const Placed& p : m_cells)
        sheet.rows[p.row - firstRow][p.column - firstColumn] = p.cell;
    return sheet;
}

} // namespace workbook_detail

} // namespace karven
