#pragma once

#include "data/DayRange.h"
#include "data/ListQuery.h"

#include <QString>

#include <optional>

namespace karven::lists {

// The rows each list of the back office reads. Every list starts with all the rows of its table by number.

// Customers (Musteriler), with their debt.
enum class CustomerOrder { ByName, ByNumber };
ListQuery customers(CustomerOrder order = CustomerOrder::ByNumber);
// Those whose name starts with text, Turkish letter case ignored; "%" and "_" are plain letters.
ListQuery customersNamedFrom(const QString& text, CustomerOrder order);
// Every customer, the newest (highest number) first.
ListQuery customersNewestFirst();

// Receipts (Satislar).
ListQuery receipts();
ListQuery receiptsOfCustomer(qint64 musteriNo, bool newestFirst);
ListQuery noReceipts();

// Sale lines (SatilanUrunler).
ListQuery saleLines();
// The lines of one sale, in the order they were sold.
ListQuery linesOfSale(qint64 satisNo);
ListQuery noSaleLines();

// Payments (Odemeler).
ListQuery payments();
// The payments of one customer, the newest day first and the latest of a day first.
ListQuery paymentsOfCustomer(qint64 musteriNo);

// Expenses (MasrafGiderler) in table order: all, or those whose Tarih falls on the days of days.
ListQuery expenses(const std::optional<DayRange>& days = std::nullopt);

} // namespace karven::lists
