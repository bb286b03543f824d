#pragma once

#include "customers/logic/SalesStatistics.h"
#include "platform/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace karven {

// One day on which the product was sold, and the quantity sold that day.
struct DaySales
{
    QDate day;
    Currency quantity;
};

// How much of one product sold per day, with the figures of that quantity at the product's current prices.
struct ProductSalesByDay
{
    QList<DaySales> days; // only days with a quantity above 0, in date order
    Currency total;
    Currency salePrice;     // current BirimSatisFiyati
    Currency purchasePrice; // current BirimAlisFiyati
    Currency turnover;      // sale price × total
    Currency profit;        // (sale − purchase) × total
    bool anySale = false;   // the scope holds at least one receipt (of any product)
};

// The lines of product urunNo by the day of their receipt (Satislar.SatisTarihi), over every receipt or those of
// period. A product that does not exist gives empty days and zero prices.
std::optional<ProductSalesByDay> productSalesByDay(const QSqlDatabase& db, qint64 urunNo,
                                                   const std::optional<DateRange>& period, QString* error = nullptr);

// "Adet başı kar oranı": (sale − purchase) × 100 / purchase cut toward zero, with "%"; "—" when the purchase price
// is 0 (no ratio), "0%" when the scope holds no receipt.
QString profitRatioText(const ProductSalesByDay& sales);

// One product of a group with sales in the scope.
struct ProductQuantity
{
    qint64 urunNo = 0;
    QString name; // UrunAdi of its last sale line in the scope: the name as last sold
    Currency quantity;
};

struct GroupSalesByProduct
{
    QList<ProductQuantity> products; // quantity above 0, in product number order
    Currency total;
    Currency turnover; // Σ UrunSatisTutari of the lines, as recorded (before receipt discounts)
    Currency profit;   // Σ (current sale − current purchase price) × quantity
};

// The lines of the products whose GrupAdi is group, over every line or those whose own SatisTarihi lies in
// period. Free-price lines belong to no product. keepGoing, when given, is asked after each product read; false
// stops the read: nothing, and no error.
std::optional<GroupSalesByProduct> groupSalesByProduct(const QSqlDatabase& db, const QString& group,
                                                       const std::optional<DateRange>& period, QString* error = nullptr,
                                                       const std::function<bool()>& keepGoing = {});

} // namespace karven
