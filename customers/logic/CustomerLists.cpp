#include "customers/logic/CustomerLists.h"

#include "data/Sql.h"

namespace karven {

namespace {

using Kind = QueryListModel::Kind;
constexpr Qt::Alignment Centred = Qt::AlignCenter;

QList<QueryListModel::Column> customerColumns(const QStringList& titles)
{
    QList<QueryListModel::Column> columns = {{QStringLiteral("MusteriNo"), titles.value(0), Kind::Number, Centred},
                                             {QStringLiteral("AdiSoyadi"), titles.value(1)},
                                             {QStringLiteral("FaturaAdresi"), titles.value(2)},
                                             {QStringLiteral("TelefonNumarasi"), titles.value(3)}};
    // The debt is read even where the list does not show it: the window shows it elsewhere.
    columns.append({QStringLiteral("ToplamBorc"), titles.value(4), Kind::Money, Qt::AlignRight | Qt::AlignVCenter});
    return columns;
}

QList<QueryListModel::Column> receiptColumns(bool withCustomerColumn)
{
    QList<QueryListModel::Column> columns = {
        {QStringLiteral("SatisNo"), QStringLiteral("Fiş No"), Kind::Number, Centred}};
    if (withCustomerColumn)
        columns.append({QStringLiteral("MusteriNo"), QStringLiteral("Cari No"), Kind::Number, Centred});
    columns.append(
        {{QStringLiteral("SatisTarihi"), QStringLiteral("Satış Tarihi"), Kind::Date, Centred},
         {QStringLiteral("ToplamTutar"), QStringLiteral("Toplam Tutar"), Kind::Money,
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Kazanc"), QStringLiteral("İndirim"), Kind::Money, Qt::AlignRight | Qt::AlignVCenter}});
    return columns;
}

} // namespace

CustomerRowsModel::CustomerRowsModel(const QSqlDatabase& db, const QStringList& titles, Order order, QObject* parent)
    : QueryListModel(db, QStringLiteral("Musteriler"), QStringLiteral("MusteriNo"), customerColumns(titles), parent),
      m_order(order)
{
}

QString CustomerRowsModel::orderClause() const
{
    return m_order == Order::ByName ? QStringLiteral(" ORDER BY AdiSoyadi COLLATE TURKCE, MusteriNo")
                                    : QStringLiteral(" ORDER BY MusteriNo");
}

bool CustomerRowsModel::showAll()
{
    return load(orderClause());
}

bool CustomerRowsModel::showNamesStartingWith(const QString& text)
{
    if (text.isEmpty())
        return showAll();
    return load(QStringLiteral(" WHERE ") + sql::likeClause(QStringLiteral("AdiSoyadi")) + orderClause(),
                {sql::likePattern(text, sql::NameMatch::StartsWith)});
}

QString CustomerRowsModel::name(int row) const
{
    return valueAt(row, QStringLiteral("AdiSoyadi")).toString();
}

Currency CustomerRowsModel::debt(int row) const
{
    return sql::readMoney(valueAt(row, QStringLiteral("ToplamBorc")));
}

ReceiptListModel::ReceiptListModel(const QSqlDatabase& db, bool withCustomerColumn, Order order, QObject* parent)
    : QueryListModel(db, QStringLiteral("Satislar"), QStringLiteral("SatisNo"), receiptColumns(withCustomerColumn),
                     parent),
      m_order(order)
{
}

bool ReceiptListModel::showCustomer(qint64 musteriNo)
{
    return load(QStringLiteral(" WHERE MusteriNo = ? ORDER BY SatisNo") +
                    (m_order == Order::NewestFirst ? QStringLiteral(" DESC") : QString()),
                {musteriNo});
}

bool ReceiptListModel::showNone()
{
    return load(QStringLiteral(" WHERE 0"));
}

SaleLineListModel::SaleLineListModel(const QSqlDatabase& db, QObject* parent)
    : QueryListModel(db, QStringLiteral("SatilanUrunler"), QStringLiteral("UrunSatisNo"),
                     {{QStringLiteral("UrunNo"), QStringLiteral("Stok No"), Kind::Number, Centred},
                      {QStringLiteral("UrunAdi"), QStringLiteral("Stok Adı")},
                      {QStringLiteral("BirimAdedi"), QStringLiteral("Adet"), Kind::Quantity, Centred},
                      {QStringLiteral("UrunSatisTutari"), QStringLiteral("Stok Satış Tutarı"), Kind::Quantity,
                       Qt::AlignRight | Qt::AlignVCenter}},
                     parent)
{
}

bool SaleLineListModel::showSale(qint64 satisNo)
{
    return load(QStringLiteral(" WHERE SatisNo = ? ORDER BY UrunSatisNo"), {satisNo});
}

bool SaleLineListModel::showNone()
{
    return load(QStringLiteral(" WHERE 0"));
}

PaymentListModel::PaymentListModel(const QSqlDatabase& db, QObject* parent)
    : QueryListModel(db, QStringLiteral("Odemeler"), QStringLiteral("OdemeNo"),
                     {{QStringLiteral("OdemeTarihi"), QStringLiteral("Ödeme Tarihi"), Kind::Date, Centred},
                      {QStringLiteral("OdemeMiktari"), QStringLiteral("Ödeme Miktarı"), Kind::Money,
                       Qt::AlignRight | Qt::AlignVCenter}},
                     parent)
{
}

bool PaymentListModel::showCustomer(qint64 musteriNo)
{
    // Payments of one day in the order they were taken, the latest first.
    return load(QStringLiteral(" WHERE MusteriNo = ? ORDER BY OdemeTarihi DESC, OdemeNo DESC"), {musteriNo});
}

ExpenseListModel::ExpenseListModel(const QSqlDatabase& db, QObject* parent)
    : QueryListModel(
          db, QStringLiteral("MasrafGiderler"), QStringLiteral("Kimlik"),
          {{QStringLiteral("Kimlik"), QStringLiteral("No"), Kind::Number, Centred},
           {QStringLiteral("GiderAdi"), QStringLiteral("Gider Adı & Masrafın Ne Olduğu")},
           {QStringLiteral("GiderAciklamasi"), QStringLiteral("Gider Açıklaması & Not")},
           {QStringLiteral("Miktar"), QStringLiteral("Miktar"), Kind::Money, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("Tarih"), QStringLiteral("Tarih"), Kind::Date, Centred}},
          parent)
{
}

bool ExpenseListModel::showAll()
{
    return load(QStringLiteral(" ORDER BY Kimlik"));
}

bool ExpenseListModel::showDay(const QDate& day)
{
    return showPeriod(day, day);
}

bool ExpenseListModel::showSince(const QDate& first)
{
    return load(QStringLiteral(" WHERE Tarih >= ? ORDER BY Kimlik"), {sql::isoDate(first)});
}

bool ExpenseListModel::showPeriod(const QDate& first, const QDate& last)
{
    // Up to the day after the last, so that a date written with a time of day still falls on its day.
    return load(QStringLiteral(" WHERE Tarih >= ? AND Tarih < ? ORDER BY Kimlik"),
                {sql::isoDate(first), sql::isoDate(last.addDays(1))});
}

} // namespace karven
