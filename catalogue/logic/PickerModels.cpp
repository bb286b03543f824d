#include "catalogue/logic/PickerModels.h"

#include "data/Sql.h"

namespace karven {

PickerModel::PickerModel(const QSqlDatabase& db, NameSearch source, QList<Column> columns, QObject* parent)
    : QueryListModel(db, source.table(), source.key(), std::move(columns), parent), m_source(std::move(source))
{
}

bool PickerModel::showByName()
{
    m_source.prepare(database());
    return load(QStringLiteral(" ORDER BY ") + m_source.order(), {});
}

bool PickerModel::showNameContaining(const QString& text)
{
    m_source.prepare(database());
    const sql::SqlCondition where = m_source.condition(text);
    return load(QStringLiteral(" WHERE %1 ORDER BY %2").arg(where.sql, m_source.order()), where.values);
}

QString PickerModel::nameAt(int row) const
{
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
    return load(QStringLiteral(" ORDER BY MusteriNo DESC"), {});
}

bool CustomerListModel::search(const QString& text)
{
    return text.isEmpty() ? showNewestFirst() : showNameContaining(text);
}

} // namespace karven
