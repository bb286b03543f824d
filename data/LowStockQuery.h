#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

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

} // namespace karven
