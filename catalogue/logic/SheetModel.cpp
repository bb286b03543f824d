/*
 * Shows a loaded Sheet as a flat table whose row 0 holds the titles: rowCount leaves that row out,
 * data() reads each cell one row further down, and headerData takes the titles from it. setSheet
 * replaces the whole sheet inside a model reset.
 */
#include "catalogue/logic/SheetModel.h"

namespace karven {

void SheetModel::setSheet(const Sheet& sheet)
{
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    // An empty sheet and a sheet with only its title row both give 0 rows; a sheet of 5 rows gives
    // 4.
    return parent.isValid() || m_sheet.rows.isEmpty() ? 0 : int(m_sheet.rows.size()) - 1;
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.columnCount;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_sheet.cell(index.row() + 1, index.column()).text();
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1, the data's own numbering below the titles.
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString title = m_sheet.cell(0, section).text();
    return title.isEmpty() ? QStringLiteral("F%1").arg(section + 1) : title;
}

} // namespace karven
