#include "catalogue/logic/PickerModels.h"

#include "data/Sql.h"

namespace karven {

PickerModel::PickerModel(const QSqlDatabase& db, Source source, QList<Column> columns, QObject* parent)
    : QueryListModel(db, source.table, source.key, std::move(columns), parent), m_source(std::move(source))
{
}

QString PickerModel::nameOrder() const
{
    return QStringLiteral(" ORDER BY %1 COLLATE TURKCE, %2").arg(m_source.nameField, m_source.key);
}

bool PickerModel::showByName()
{
    return load(nameOrder(), {});
}

bool PickerModel::showNameContaining(const QString& text)
{
    return load(QStringLiteral(" WHERE ") + sql::likeClause(m_source.nameField) + nameOrder(),
                {sql::likePattern(text)});
}

QString PickerModel::nameAt(int row) const
{
    return valueAt(row, m_source.nameField).toString();
}

ProductListModel::ProductListModel(const QSqlDatabase& db, QObject* parent)
    : PickerModel(db, {QStringLiteral("Urunler"), QStringLiteral("UrunNo"), QStringLiteral("UrunAdi")},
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
    : PickerModel(db, {QStringLiteral("Musteriler"), QStringLiteral("MusteriNo"), QStringLiteral("AdiSoyadi")},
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
