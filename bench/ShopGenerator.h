#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace karven::bench {

// How much of a large shop to make. At scale 1: 100 000 products (448 on quick-sale buttons, some sold by
// weight), 5 000 customers, 300 000 sales with 1 000 000 lines over two years, 20 000 debt payments and
// 3 000 expenses. Each count scales by the factor (at least a handful of each remains).
struct ShopSize
{
    int products = 0;
    int buttons = 0;
    int customers = 0;
    int sales = 0;
    int lines = 0;
    int payments = 0;
    int expenses = 0;
    int days = 0;
};

ShopSize shopSize(double scale);

struct ShopOptions
{
    quint64 seed = 1;
    double scale = 1.0;
    QDate lastDay; // the day of the last sale; invalid = today
};

// Fills a new shop database at path (created from the schema; an existing file is refused). The content depends
// only on the options: the same seed, scale and last day give the same rows. progress, when given, receives a
// short line per stage.
bool generateShop(const QString& path, const ShopOptions& options, QString* error,
                  const std::function<void(const QString&)>& progress = {});

} // namespace karven::bench
