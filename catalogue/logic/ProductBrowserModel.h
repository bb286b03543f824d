#pragma once

#include "data/ProductStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace karven {

// The product browser's list: every column of Urunler in the browser's order, read-only, fetched lazily as the
// grid scrolls. Money shows as prices, the stock with its fractions; the column titled "Birim 2. Fiyat" shows the
// second sale price.
class ProductBrowserModel final : public QSqlQueryModel
{
    Q_OBJECT
public:
    // Column numbers of the grid.
    enum Column {
        UrunNo,
        UrunAdi,
        UrunAciklamasi,
        KategoriNo,
        UreticiNo,
        SeriNumarasi,
        GrupAdi,
        StoktakiBirimMiktari,
        BirimAlisFiyati,
        BirimSatisFiyati,
        SecondPrice,
        beden,
        renk,
        marka,
        model,
        ColumnCount
    };

    explicit ProductBrowserModel(const QSqlDatabase& db, QObject* parent = nullptr);

    // Lists the products of listing; false and lastError() when the read failed (the list is then empty).
    bool show(const ProductListing& listing);
    // The listing again, after the products changed.
    bool reload() { return show(m_listing); }
    const ProductListing& listing() const { return m_listing; }

    // The product of a row, as read when the list was loaded.
    Product product(int row) const;
    // Every product the list holds, in its order (reads the rows not fetched yet).
    QList<Product> products() const;
    QString lastError() const { return m_error; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QSqlDatabase m_db;
    ProductListing m_listing;
    QString m_error;
};

} // namespace karven
