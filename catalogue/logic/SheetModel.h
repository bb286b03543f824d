#pragma once

#include "spreadsheet/WorkbookReader.h"

#include <QAbstractTableModel>

namespace karven {

// A loaded sheet as a read-only grid: the first row gives the column titles (an empty title is "F" and the
// column's number, as the workbook provider named it), the other rows are the data, every cell as its text.
class SheetModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSheet(const Sheet& sheet);
    void clear() { setSheet(Sheet()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Sheet m_sheet;
};

} // namespace karven
