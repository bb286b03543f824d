/*
 * Shows the product listing that ProductStore loads into this QSqlQueryModel as a fixed grid of
 * fifteen columns. The Columns table maps each grid column to a field of the query, a kind that
 * decides its text, and an alignment. data() reads the raw field through that map and formats
 * money and stock. show() keeps the last listing so that reload() and products() can run it again,
 * and a failed read clears the model and leaves its message in m_error.
 */
#include "catalogue/logic/ProductBrowserModel.h"

#include "data/ColumnValues.h"
#include "platform/Formats.h"

#include <QSqlRecord>

#include <array>

namespace karven {

namespace {

// Decides how data() makes a field into text: Money and Quantity go through sql::readMoney, while
// Number and Text use QVariant::toString.
enum class Kind { Text, Number, Money, Quantity };

struct ColumnInfo
{
    int field; // in the listing query's columns (those of Product)
    const char* title;
    Kind kind;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

// Indexed by the Column enum, so its order must match ProductBrowserModel::Column entry for entry.
// The field numbers are not in ascending order: the group name (field 12) is grid column 6, and
// SecondPrice (column 10) reads field 16.
const std::array<ColumnInfo, ProductBrowserModel::ColumnCount> Columns{{
    {0, "S.No", Kind::Number, Right},
    {2, "Stok Adı", Kind::Text, Left},
    {3, "Ürün Açıklaması", Kind::Text, Left},
    {4, "Grup No", Kind::Number, Centre},
    {5, "Üretici No", Kind::Number, Right},
    {6, "Barkod No", Kind::Text, Left},
    {12, "Grup Adı", Kind::Text, Left},
    {8, "Stok Adedi", Kind::Quantity, Centre},
    {9, "Birim Alış Fiyatı", Kind::Money, Right},
    {10, "Birim Satış Fiyatı", Kind::Money, Right},
    {16, "Birim 2. Fiyat", Kind::Money, Centre},
    {21, "Beden", Kind::Text, Left},
    {20, "Renk", Kind::Text, Left},
    {18, "Marka", Kind::Text, Left},
    {19, "Model", Kind::Text, Left},
}};

} // namespace

ProductBrowserModel::ProductBrowserModel(const QSqlDatabase& db, QObject* parent) : QSqlQueryModel(parent), m_db(db) {}

bool ProductBrowserModel::show(const ProductListing& listing)
{
    // The listing is kept before the read, so reload() repeats it and products() reads it even
    // when this read fails.
    m_listing = listing;
    m_error.clear();
    // ProductStore fills this model's query. On failure, clear() drops the rows of any earlier
    // listing so the grid does not go on showing them.
    if (!ProductStore(m_db).showListing(*this, listing, &m_error)) {
        clear();
        return false;
    }
    return true;
}

Product ProductBrowserModel::product(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return ProductStore::fromRecord(record(row));
}

QList<Product> ProductBrowserModel::products() const
{
    // The rows come from a fresh query of the kept listing, not from this model. They can
    // therefore differ from the grid when products changed after show().
    return ProductStore(m_db).listing(m_listing);
}

int ProductBrowserModel::columnCount(const QModelIndex& parent) const
{
    // Fixed at ColumnCount whatever the query returns, and a child index has no columns, so the
    // model stays a flat list.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductBrowserModel::data(const QModelIndex& index, int role) const
{
    // record() reads the query's own columns through here.
    if (role == Qt::EditRole)
        return QSqlQueryModel::data(index, role);
    // Only the grid's fifteen columns are served from here on; the query's other columns are
    // reached only through EditRole above.
    if (!index.isValid() || index.column() >= ColumnCount)
        return {};
    const ColumnInfo& column = Columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    if (role != Qt::DisplayRole)
        return {};
    // The grid index is moved to the query column, e.g. grid column SecondPrice (10) reads field
    // 16.
    const QVariant value = QSqlQueryModel::data(createIndex(index.row(), column.field), Qt::EditRole);
    // A NULL field shows blank rather than a formatted zero.
    if (value.isNull())
        return QString();
    switch (column.kind) {
    case Kind::Money:
        return moneyText(sql::readMoney(value));
    case Kind::Quantity:
        // Stock is read like money so its fractions survive, but it goes through numberText
        // instead of moneyText.
        return numberText(sql::readMoney(value));
    case Kind::Number:
    case Kind::Text:
        break;
    }
    return value.toString();
}

QVariant ProductBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections beyond the grid fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QSqlQueryModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(Columns.at(section).title);
    // Every title is centred except SecondPrice's, which is left-aligned even though its cells are
    // centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == SecondPrice ? Left : Centre);
    return {};
}

} // namespace karven
