/*
 * Builds the ListQuery each back-office list reads: the table, the key column that numbers its
 * rows, the WHERE/ORDER BY tail and the values bound to it. Nothing runs here; the functions only
 * put together text and parameters. Each table's name is kept once in a constant, so every query
 * of that table uses the same name.
 */
#include "data/ListQueries.h"

#include "data/Sql.h"

namespace karven::lists {

namespace {

const QString Customers = QStringLiteral("Musteriler");
const QString Receipts = QStringLiteral("Satislar");
const QString SaleLines = QStringLiteral("SatilanUrunler");
const QString Payments = QStringLiteral("Odemeler");
const QString Expenses = QStringLiteral("MasrafGiderler");

QString customerOrder(CustomerOrder order)
{
    // When two names are equal under the TURKCE collation, MusteriNo decides, so the order stays
    // the same from one read to the next.
    return order == CustomerOrder::ByName ? QStringLiteral(" ORDER BY AdiSoyadi COLLATE TURKCE, MusteriNo")
                                          : QStringLiteral(" ORDER BY MusteriNo");
}

} // namespace

ListQuery customers(CustomerOrder order)
{
    return {Customers, QStringLiteral("MusteriNo"), customerOrder(order), {}};
}

ListQuery customersNamedFrom(const QString& text, CustomerOrder order)
{
    // An empty text would match every name, so the unfiltered list is returned without a LIKE
    // clause.
    if (text.isEmpty())
        return customers(order);
    return {Customers,
            QStringLiteral("MusteriNo"),
            QStringLiteral(" WHERE ") + sql::likeClause(QStringLiteral("AdiSoyadi")) + customerOrder(order),
            {sql::likePattern(text, sql::NameMatch::StartsWith)}};
}

ListQuery customersNewestFirst()
{
    return {Customers, QStringLiteral("MusteriNo"), QStringLiteral(" ORDER BY MusteriNo DESC"), {}};
}

ListQuery receipts()
{
    return {Receipts, QStringLiteral("SatisNo"), QStringLiteral(" ORDER BY SatisNo"), {}};
}

ListQuery receiptsOfCustomer(qint64 musteriNo, bool newestFirst)
{
    // newestFirst changes only the direction; the filter and its bound value stay the same.
    return {Receipts,
            QStringLiteral("SatisNo"),
            QStringLiteral(" WHERE MusteriNo = ? ORDER BY SatisNo") +
                (newestFirst ? QStringLiteral(" DESC") : QString()),
            {musteriNo}};
}

ListQuery noReceipts()
{
    // WHERE 0 keeps the list's table and key but picks no row, for a list that must show nothing.
    return {Receipts, QStringLiteral("SatisNo"), QStringLiteral(" WHERE 0"), {}};
}

ListQuery saleLines()
{
    return {SaleLines, QStringLiteral("UrunSatisNo"), QStringLiteral(" ORDER BY UrunSatisNo"), {}};
}

ListQuery linesOfSale(qint64 satisNo)
{
    return {
        SaleLines, QStringLiteral("UrunSatisNo"), QStringLiteral(" WHERE SatisNo = ? ORDER BY UrunSatisNo"), {satisNo}};
}

ListQuery noSaleLines()
{
    return {SaleLines, QStringLiteral("UrunSatisNo"), QStringLiteral(" WHERE 0"), {}};
}

ListQuery payments()
{
    return {Payments, QStringLiteral("OdemeNo"), QStringLiteral(" ORDER BY OdemeNo"), {}};
}

ListQuery paymentsOfCustomer(qint64 musteriNo)
{
    // Within one payment day the higher OdemeNo comes first.
    return {Payments,
            QStringLiteral("OdemeNo"),
            QStringLiteral(" WHERE MusteriNo = ? ORDER BY OdemeTarihi DESC, OdemeNo DESC"),
            {musteriNo}};
}

ListQuery expenses(const std::optional<DayRange>& days)
{
    if (!days)
        return {Expenses, QStringLiteral("Kimlik"), QStringLiteral(" ORDER BY Kimlik"), {}};
    // Example: first 1 May with no last binds only 1 May; with last 31 May the second bound is 1
    // June.
    if (!days->last.isValid())
        return {Expenses,
                QStringLiteral("Kimlik"),
                QStringLiteral(" WHERE Tarih >= ? ORDER BY Kimlik"),
                {isoDate(days->first)}};
    // Up to the day after the last, so that a date written with a time of day still falls on its day.
    return {Expenses,
            QStringLiteral("Kimlik"),
            QStringLiteral(" WHERE Tarih >= ? AND Tarih < ? ORDER BY Kimlik"),
            {isoDate(days->first), isoDate(days->last.addDays(1))}};
}

} // namespace karven::lists
