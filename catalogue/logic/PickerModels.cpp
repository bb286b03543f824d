#include "catalogue/logic/PickerModels.h"

#include "data/Sql.h"
#include "platform/Formats.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace karven {

PickerModel::PickerModel(const QSqlDatabase& db, NameSearch source, QList<Column> columns, QObject* parent)
    : QSqlQueryModel(parent), m_db(db), m_source(std::move(source)), m_columns(std::move(columns))
{
}

bool PickerModel::showByName()
{
    return load(QStringLiteral(" ORDER BY ") + m_source.order(), {});
}

bool PickerModel::showNameContaining(const QString& text)
{
    const sql::SqlCondition where = m_source.condition(text);
    return load(QStringLiteral(" WHERE %1 ORDER BY %2").arg(where.sql, m_source.order()), where.values);
}

bool PickerModel::load(const QString& rest, const QVariantList& values)
{
    QStringList fields;
    for (const Column& column : m_columns)
        fields << column.field;
    fields << m_source.key();
    m_source.prepare(m_db);
    // The model seeks in its query, so it is not forward-only; rows still arrive as the grid asks for them.
    QSqlQuery query(m_db);
    m_error.clear();
    if (!sql::exec(query, QStringLiteral("SELECT %1 FROM %2%3").arg(fields.join(u", "), m_source.table(), rest), values,
                   &m_error)) {
        clear();
        return false;
    }
    setQuery(std::move(query));
    return true;
}

qint64 PickerModel::keyAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    // The key follows the shown columns in the query; record() reaches it.
    return record(row).value(int(m_columns.size())).toLongLong();
}

QString PickerModel::nameAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return record(row).value(m_source.nameColumn()).toString();
}

int PickerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PickerModel::data(const QModelIndex& index, int role) const
{
    // Raw values (record() reads them, the key column among them) come as the query holds them.
    if (!index.isValid() || index.column() >= m_columns.size() || role == Qt::EditRole)
        return QSqlQueryModel::data(index, role);
    const Column& column = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant value = QSqlQueryModel::data(index, Qt::DisplayRole);
    if (value.isNull())
        return QString();
    switch (column.kind) {
    case Kind::Money:
        return moneyText(sql::readMoney(value));
    case Kind::Quantity:
        return numberText(sql::readMoney(value));
    case Kind::Number:
    case Kind::Text:
        break;
    }
    return value.toString();
}

QVariant PickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QSqlQueryModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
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
