#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

namespace karven {

// A product whose stock has come down to its low-stock limit. Empty columns stay empty (nullopt).
struct LowStockProduct
{
    qint64 UrunNo = 0;
    QString SeriNumarasi;
    QString UrunAdi;
    QString GrupAdi;
    std::optional<Currency> StoktakiBirimMiktari;
    std::optional<Currency> BirimAlisFiyati;
    std::optional<Currency> BirimSatisFiyati;
    std::optional<Currency> BirimSatisFiyati2;
    Currency LIMIT;
};

// Every product with a limit above 0 and a stock at or below it, an empty stock counting as 0; all products
// are examined, whatever another window shows. Ordered by group name in Turkish order, then as entered.
// One pass over the products table; an empty list and *error set when the read fails.
QList<LowStockProduct> lowStockProducts(const QSqlDatabase& db, QString* error = nullptr);

// The low-stock products as they stand at one moment, read on a connection of its own: open() takes the
// snapshot and tells at once whether any product qualifies; products() then reads the list of that snapshot
// on whichever thread calls it (one at a time), later writes unseen.
class LowStockSnapshot
{
public:
    // nullptr and *error when the file cannot be read.
    static std::unique_ptr<LowStockSnapshot> open(const QString& databaseFile, QString* error = nullptr);
    ~LowStockSnapshot();
    LowStockSnapshot(const LowStockSnapshot&) = delete;
    LowStockSnapshot& operator=(const LowStockSnapshot&) = delete;

    bool any() const { return m_any; }
    // The list, as lowStockProducts() gives it; ends the snapshot.
    QList<LowStockProduct> products(QString* error = nullptr);

private:
    explicit LowStockSnapshot(sqlite3* handle) : m_handle(handle) {}

    sqlite3* m_handle = nullptr;
    bool m_any = false;
};

} // namespace karven
