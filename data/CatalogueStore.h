#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven {

// One row of Kategoriler as the catalogue windows list it.
struct ProductGroup
{
    int KategoriNo = 0;
    QString KategoriAdi;
};

// The catalogue's small lists: product groups, sizes and colour names, each in table order (the order
// the editors add them), as the stock entry window's drop-down lists show them.
class CatalogueStore
{
public:
    explicit CatalogueStore(const QSqlDatabase& db) : m_db(db) {}

    QList<ProductGroup> groups(QString* error = nullptr) const;
    QStringList groupNames(QString* error = nullptr) const;
    QStringList sizeNames(QString* error = nullptr) const;
    QStringList colourNames(QString* error = nullptr) const;

    // The number of the group with exactly this name; the first in table order when two share it.
    std::optional<int> groupNumberByName(const QString& name, QString* error = nullptr) const;

    // UrunNo of at most limit products whose name or barcode contains text (Turkish letter case ignored,
    // "%" and "_" literal), in name or barcode order.
    enum class ProductColumn { Name, Barcode };
    QList<qint64> findProducts(ProductColumn column, const QString& text, int limit, QString* error = nullptr) const;

    // True when Urunler holds at least one row.
    bool hasProducts(QString* error = nullptr) const;

private:
    QStringList names(const QString& sql, QString* error) const;

    QSqlDatabase m_db;
};

} // namespace karven
