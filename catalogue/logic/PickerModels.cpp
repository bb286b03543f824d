/*
 * Provides list models for picking products and customers by name. Each model wraps a query list
 * model with a NameSearch source that supplies the queries for all rows, all rows by name, and
 * rows whose name contains a text. Before each of those loads the source is prepared on the
 * model's database. The two concrete models fix their columns and what an empty search shows.
 */
#include "catalogue/logic/PickerModels.h"

#include "data/ListQueries.h"

namespace karven {

// The model starts on the source's everyRow query. The source is kept for the later name-based
// loads.
PickerModel::PickerModel(const QSqlDatabase& db, NameSearch source, QList<Column> columns, QObject* parent)
    : QueryListModel(db, source.everyRow(), std::move(columns), parent), m_source(std::move(source))
{
}

bool PickerModel::showByName()
{
    // The source is prepared before its query is taken, on every call, so the query runs against
    // the model's current database.
    m_source.prepare(database());
    return load(m_source.everyRowByName());
}

bool PickerModel::showNameContaining(const QString& text)
{
    m_source.prepare(database());
    return load(m_source.rowsContaining(text));
}

QString PickerModel::nameAt(int row) const
{
    // Reads whichever column the source marks as its name column, so pickers need not know the
    // column's name.
    return valueAt(row, m_source.nameColumn()).toString();
}

ProductListModel::ProductListModel(const QSqlDatabase& db, QObject* parent)
    : PickerModel(db, NameSearch::products(),
                  {{QStringLiteral("SeriNumarasi"), QStringLiteral("Barkod")},
                   {QStringLiteral("UrunAdi"), QStringLiteral("Stok Adı")},
                   {QStringLiteral("StoktakiBirimMiktari"), QStringLiteral("Miktar"), Kind::Quantity, Qt::AlignCenter},
                   {QStringLiteral("GrupAdi"), QStringLiteral("Grup Adı")},
                   {QStringLiteral("BirimSatisFiyati"), QStringLiteral("Satış Fiyatı"), Kind::Money}},
                  parent)
{
}

bool ProductListModel::showAll()
{
    return showByName();
}

bool ProductListModel::search(const QString& text)
{
    // An empty search text shows every product by name instead of matching the empty string.
    return text.isEmpty() ? showAll() : showNameContaining(text);
}

CustomerListModel::CustomerListModel(const QSqlDatabase& db, QObject* parent)
    : PickerModel(db, NameSearch::customers(),
                  {{QStringLiteral("MusteriNo"), QStringLiteral("CARİ NO"), Kind::Number, Qt::AlignCenter},
                   {QStringLiteral("AdiSoyadi"), QStringLiteral("ADI SOYADI")},
                   {QStringLiteral("TelefonNumarasi"), QStringLiteral("TELEFON")},
                   {QStringLiteral("FaturaAdresi"), QStringLiteral("ADRES")},
                   {QStringLiteral("ToplamBorc"), QStringLiteral("BORÇ/BAKİYE"), Kind::Money}},
                  parent)
{
}

bool CustomerListModel::showAllByName()
{
    return showByName();
}

bool CustomerListModel::showNewestFirst()
{
    return load(lists::customersNewestFirst());
}

bool CustomerListModel::search(const QString& text)
{
    // For customers, an empty search shows the newest first, not the list by name.
    return text.isEmpty() ? showNewestFirst() : showNameContaining(text);
}

} // namespace karven
