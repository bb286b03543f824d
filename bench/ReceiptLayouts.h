#pragma once

#include "report/ReportData.h"
#include "report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace karven::bench {

// A receipt template laid out over a sale: the built-in receipt, or the costliest shapes a template can take
// (the damaged samples the shop was handed, and worse ones within the loader's limits).
struct ReceiptLayout
{
    QString name;
    ReportTemplate report;
};

QList<ReceiptLayout> receiptLayouts();

// A sale of the given number of cart lines as the till hands it to the receipt.
ReportData receiptSale(int lines);

} // namespace karven::bench
