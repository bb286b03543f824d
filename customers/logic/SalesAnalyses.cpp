/*
 * Turns sales history into the figures of the product and group analyses. SalesHistoryStore
 * supplies quantities per day or per product, ProductStore supplies the current prices, and these
 * functions add them up. The money figures use current prices, except the group turnover, which
 * sums the line totals as recorded.
 */
#include "customers/logic/SalesAnalyses.h"

#include "data/ColumnValues.h"
#include "data/ProductStore.h"
#include "data/SalesHistoryStore.h"

namespace karven {

namespace {

__extension__ typedef __int128 Int128;

// No period stays no period, which means every receipt.
std::optional<DayRange> days(const std::optional<DateRange>& period)
{
    if (!period)
        return std::nullopt;
    return DayRange{period->first, period->last};
}

} // namespace

std::optional<ProductSalesByDay> productSalesByDay(const QSqlDatabase& db, qint64 urunNo,
                                                   const std::optional<DateRange>& period, QString* error)
{
    ProductSalesByDay result;
    QString failure;
    const std::optional<Product> product = ProductStore(db).byId(urunNo, &failure);
    // A missing product with no failure text is not an error: its prices stay zero and its
    // quantities are still read.
    if (!product && !failure.isEmpty()) {
        sql::setError(error, failure);
        return std::nullopt;
    }
    if (product) {
        result.salePrice = product->BirimSatisFiyati;
        result.purchasePrice = product->BirimAlisFiyati;
    }

    const SalesHistoryStore history(db);
    // Both reads share error. The second read runs even after the first one fails, and either
    // failure returns nothing.
    const std::optional<bool> anySale = history.anyReceipt(days(period), error);
    const std::optional<QList<DayQuantity>> byDay = history.productQuantityByDay(urunNo, days(period), error);
    if (!anySale || !byDay)
        return std::nullopt;
    result.anySale = *anySale;
    for (const DayQuantity& day : *byDay) {
        result.total += day.quantity;
        // Days with a quantity of zero or less, or with an invalid date, still add to total but
        // are not listed.
        if (day.quantity.raw() > 0 && day.day.isValid())
            result.days.append({day.day, day.quantity});
    }
    result.turnover = result.salePrice.multipliedBy(result.total);
    // Example: a sale price of 12 and a purchase price of 10 with a total of 3 give a turnover of
    // 36 and a profit of 6.
    result.profit = (result.salePrice - result.purchasePrice).multipliedBy(result.total);
    return result;
}

QString profitRatioText(const ProductSalesByDay& sales)
{
    if (!sales.anySale)
        return QStringLiteral("0%");
    if (sales.purchasePrice.isZero())
        return QStringLiteral("—");
    // Whole percent, cut toward zero, exact on the ten-thousandths.
    const Int128 margin = Int128(sales.salePrice.raw() - sales.purchasePrice.raw()) * 100;
    const qint64 percent = qint64(margin / sales.purchasePrice.raw());
    return QString::number(percent) + QLatin1Char('%');
}

std::optional<GroupSalesByProduct> groupSalesByProduct(const QSqlDatabase& db, const QString& group,
                                                       const std::optional<DateRange>& period, QString* error,
                                                       const std::function<bool()>& keepGoing)
{
    const std::optional<QList<ProductLineSums>> lines =
        SalesHistoryStore(db).groupLines(group, days(period), error, keepGoing);
    if (!lines)
        return std::nullopt;
    GroupSalesByProduct result;
    for (const ProductLineSums& product : *lines) {
        result.turnover += product.lineTotal;
        // Profit uses each product's current prices, while turnover uses the recorded line totals.
        result.profit += (product.salePrice - product.purchasePrice).multipliedBy(product.quantity);
        result.total += product.quantity;
        // Products with a quantity of zero or less still count in the totals but are not listed.
        if (product.quantity.raw() > 0)
            result.products.append({product.urunNo, product.name, product.quantity});
    }
    return result;
}

} // namespace karven
