#pragma once

#include "data/DayRange.h"
#include "platform/RowTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace karven {

// The rows of the reports window's A4 reports, under their column names. Money and quantity columns come as
// Currency, so a report formats them exactly; SatisTarihi comes as a date.
class ReportRowsStore
{
public:
    explicit ReportRowsStore(const QSqlDatabase& db) : m_db(db) {}

    // Every customer (MusteriNo, AdiSoyadi, TelefonNumarasi, ToplamBorc), by number.
    std::optional<RowTable> customerDebts(QString* error = nullptr) const;
    // Every product (SeriNumarasi, UrunAdi, StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati), by number.
    // keepGoing, when given, is asked with each row read: false stops the read (nothing, no error).
    std::optional<RowTable> products(QString* error = nullptr, const std::function<bool()>& keepGoing = {}) const;
    // The lines sold to customer musteriNo whose own SatisTarihi falls on days (SatisNo, SatisTarihi, UrunAdi,
    // BirimAdedi, BirimSatisFiyati, UrunSatisTutari), by receipt, each with its receipt's discount (Kazanc).
    std::optional<RowTable> customerSaleLines(qint64 musteriNo, const DayRange& days, QString* error = nullptr) const;

private:
    std::optional<RowTable> rows(const QString& sql, const QVariantList& values, const QStringList& moneyFields,
                                 QString* error, const std::function<bool()>& keepGoing = {}) const;

    QSqlDatabase m_db;
};

} // namespace karven
