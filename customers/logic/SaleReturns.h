#pragma once

#include "data/SaleStore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// An entry of the returns window's customer box: "<AdiSoyadi> (<BabaAdi>)" and the customer it stands for.
struct ReturnCustomerEntry
{
    QString text;
    qint64 MusteriNo = 0; // 0: the sales without customer
};

// The empty entry (sales without customer) first, then every customer in Turkish name order; two customers
// of one name give two entries of the same text, each carrying its own number.
QList<ReturnCustomerEntry> returnCustomerEntries(const QSqlDatabase& db, QString* error = nullptr);

// The questions before taking back: they say by how much the debt of the sale's customer will fall, or
// nothing of a debt when the sale was not a credit sale of a customer.
QString lineReturnQuestion(const ReturnEffect& effect);
QString receiptCancelQuestion(const ReturnEffect& effect);

} // namespace karven
