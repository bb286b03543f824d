#pragma once

#include "data/DayRange.h"
#include "platform/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class QSqlQueryModel;

namespace karven {

// The quantity of a product sold on one day.
struct DayQuantity
{
    QDate day; // invalid when the receipt's SatisTarihi is not a date
    Currency quantity;
};

// The lines of one product of a group, added up.
struct ProductLineSums
{
    qint64 urunNo = 0;
    QString name; // UrunAdi of its last line
    Currency quantity;
    Currency lineTotal;     // Σ UrunSatisTutari, as recorded
    Currency salePrice;     // the product's current BirimSatisFiyati
    Currency purchasePrice; // its current BirimAlisFiyati
};

// What the sales figures windows read of the receipts (Satislar) and their lines (SatilanUrunler). A day range
// takes the rows whose date falls on its days, a time of day included; without one every row counts.
class SalesHistoryStore
{
public:
    explicit SalesHistoryStore(const QSqlDatabase& db) : m_db(db) {}

    // Puts into model, for a grid that fetches as it scrolls: the receipts (SatisNo, MusteriNo, SatisTarihi,
    // ToplamTutar, Kazanc) of days by number; the lines (UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari) of one
    // receipt in the order they were sold. False and a Turkish *error on failure, the model untouched.
    bool showReceipts(QSqlQueryModel& model, const std::optional<DayRange>& days, QString* error = nullptr) const;
    bool showReceiptLines(QSqlQueryModel& model, qint64 satisNo, QString* error = nullptr) const;

    // Whether a receipt (of any product) falls on days.
    std::optional<bool> anyReceipt(const std::optional<DayRange>& days, QString* error = nullptr) const;
    // The quantity of product urunNo sold per day of its receipts' SatisTarihi, in date order.
    std::optional<QList<DayQuantity>> productQuantityByDay(qint64 urunNo, const std::optional<DayRange>& days,
                                                           QString* error = nullptr) const;
    // The products whose GrupAdi is group and their lines whose own SatisTarihi falls on days, by product number.
    // Free-price lines belong to no product. keepGoing, when given, is asked after each product read (a large
    // group's lines take seconds to read); false stops the read, which then gives nothing and no error.
    std::optional<QList<ProductLineSums>> groupLines(const QString& group, const std::optional<DayRange>& days,
                                                     QString* error = nullptr,
                                                     const std::function<bool()>& keepGoing = {}) const;

private:
    bool show(QSqlQueryModel& model, const QString& sql, const QVariantList& values, QString* error) const;

    QSqlDatabase m_db;
};

} // namespace karven
