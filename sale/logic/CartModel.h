#pragma once

#include "data/CartStore.h"

#include <QAbstractTableModel>
#include <QList>

namespace karven {

class CashierSale;

// The cart as the till's grids show it: newest line first, so the line just added is always the top row
// and the current one. Columns "S.No" (UrunNo), "Stok Adı", "Miktar", "Fiyat", "Tutar"; amounts as money
// text. It reads the lines through the cashier's sale and re-reads them whenever the sale reports a change.
class CartModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { UrunNo, UrunAdi, BirimAdedi, BirimSatisFiyati, UrunSatisTutari, ColumnCount };

    explicit CartModel(CashierSale& sale, QObject* parent = nullptr);

    void refresh();
    // UrunSatisNo of the line in row, 0 outside the cart.
    qint64 lineNumberAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CashierSale& m_sale;
    QList<CartLine> m_lines; // newest first
};

} // namespace karven
