/*
 * Builds the list models of the customer, receipt, sale line, payment and expense windows on top
 * of QueryListModel. Each constructor passes the database, a first query from lists and its column
 * descriptions. Each show method replaces the rows by calling load with another query from lists
 * and returns what load returns. The customer and receipt models keep the order chosen at
 * construction and pass it to every later query. The customer accessors read cells by field name
 * through valueAt, so they do not depend on column positions.
 */
#include "customers/logic/CustomerLists.h"

#include "data/ColumnValues.h"

namespace karven {

namespace {

using Kind = QueryListModel::Kind;
constexpr Qt::Alignment Centred = Qt::AlignCenter;

// The five columns come in a fixed order, so the debt is always column 4. titles.value gives an
// empty string for a missing index, so four titles leave the debt column with an empty title.
// Columns given only a name and a title take Column's defaults for kind and alignment.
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

// Fiş No comes first, then Cari No only when asked for, then date, total and Kazanc. This makes
// four or five columns, and every column after the first moves by one when Cari No is present. The
// Kazanc field is shown under the title İndirim.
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

// The first query is lists::customers() with no order argument. m_order only reaches the queries
// of showAll and showNamesStartingWith.
CustomerRowsModel::CustomerRowsModel(const QSqlDatabase& db, const QStringList& titles, Order order, QObject* parent)
    : QueryListModel(db, lists::customers(), customerColumns(titles), parent), m_order(order)
{
}

bool CustomerRowsModel::showAll()
{
    return load(lists::customers(m_order));
}

bool CustomerRowsModel::showNamesStartingWith(const QString& text)
{
    return load(lists::customersNamedFrom(text, m_order));
}

QString CustomerRowsModel::name(int row) const
{
    return valueAt(row, QStringLiteral("AdiSoyadi")).toString();
}

// The debt is read by field name, so it works even where the window hides the debt column.
// readMoney turns the stored value into Currency.
Currency CustomerRowsModel::debt(int row) const
{
    return sql::readMoney(valueAt(row, QStringLiteral("ToplamBorc")));
}

ReceiptListModel::ReceiptListModel(const QSqlDatabase& db, bool withCustomerColumn, Order order, QObject* parent)
    : QueryListModel(db, lists::receipts(), receiptColumns(withCustomerColumn), parent), m_order(order)
{
}

bool ReceiptListModel::showCustomer(qint64 musteriNo)
{
    // The two-value Order becomes the query's flag: true for NewestFirst, false for OldestFirst.
    return load(lists::receiptsOfCustomer(musteriNo, m_order == Order::NewestFirst));
}

bool ReceiptListModel::showNone()
{
    return load(lists::noReceipts());
}

SaleLineListModel::SaleLineListModel(const QSqlDatabase& db, QObject* parent)
    : QueryListModel(db, lists::saleLines(),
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
    return load(lists::linesOfSale(satisNo));
}

bool SaleLineListModel::showNone()
{
    return load(lists::noSaleLines());
}

PaymentListModel::PaymentListModel(const QSqlDatabase& db, QObject* parent)
    : QueryListModel(db, lists::payments(),
                     {{QStringLiteral("OdemeTarihi"), QStringLiteral("Ödeme Tarihi"), Kind::Date, Centred},
                      {QStringLiteral("OdemeMiktari"), QStringLiteral("Ödeme Miktarı"), Kind::Money,
                       Qt::AlignRight | Qt::AlignVCenter}},
                     parent)
{
}

bool PaymentListModel::showCustomer(qint64 musteriNo)
{
    return load(lists::paymentsOfCustomer(musteriNo));
}

ExpenseListModel::ExpenseListModel(const QSqlDatabase& db, QObject* parent)
    : QueryListModel(
          db, lists::expenses(),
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
    // This reloads the same query that the constructor was given.
    return load(lists::expenses());
}

bool ExpenseListModel::showDay(const QDate& day)
{
    // A day is a period whose first and last day are the same.
    return showPeriod(day, day);
}

bool ExpenseListModel::showSince(const QDate& first)
{
    // An invalid QDate as the last day leaves the range with no end. The 30-day total in Expenses
    // counts the same way.
    return load(lists::expenses(DayRange{first, QDate()}));
}

bool ExpenseListModel::showPeriod(const QDate& first, const QDate& last)
{
    return load(lists::expenses(DayRange{first, last}));
}

} // namespace karven
