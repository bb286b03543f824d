/*
 * Shows the cashier sale's cart lines as a read-only table for the till grids. refresh copies the
 * lines from the sale and reverses them inside a model reset, so views re-read every row. Until
 * the next refresh, rows map to this copy and not to the store.
 */
#include "sale/logic/CartModel.h"

#include "platform/Formats.h"
#include "sale/logic/CashierSale.h"

#include <algorithm>

namespace karven {

CartModel::CartModel(CashierSale& sale, QObject* parent) : QAbstractTableModel(parent), m_sale(sale)
{
    refresh();
}

void CartModel::refresh()
{
    beginResetModel();
    m_lines = m_sale.lines();
    std::reverse(m_lines.begin(), m_lines.end());
    endResetModel();
}

qint64 CartModel::lineNumberAt(int row) const
{
    // A row outside the copy gives 0, as an invalid index's row of -1 does.
    return row >= 0 && row < m_lines.size() ? m_lines[row].UrunSatisNo : 0;
}

int CartModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows and columns; a valid parent has no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int CartModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CartModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    // Alignment is answered before the display check: product number and quantity centred, money
    // right-aligned, the name left.
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case UrunNo:
        case BirimAdedi:
            return int(Qt::AlignCenter);
        case BirimSatisFiyati:
        case UrunSatisTutari:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    const CartLine& line = m_lines[index.row()];
    switch (index.column()) {
    case UrunNo:
        return line.UrunNo;
    case UrunAdi:
        return line.UrunAdi;
    case BirimAdedi:
        // Quantity goes through numberText and the amounts through moneyText, so the grid shows
        // the shop's formatting rather than raw Currency values.
        return numberText(line.BirimAdedi);
    case BirimSatisFiyati:
        return moneyText(line.BirimSatisFiyati);
    case UrunSatisTutari:
        return moneyText(line.UrunSatisTutari);
    }
    return {};
}

QVariant CartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[ColumnCount] = {"S.No", "Stok Adı", "Miktar", "Fiyat", "Tutar"};
    // Vertical headers and sections outside the five columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(titles[section]);
    if (role == Qt::TextAlignmentRole && (section == UrunNo || section == BirimAdedi))
        return int(Qt::AlignCenter);
    return {};
}

} // namespace karven
