#pragma once

#include "customers/logic/SalesStatistics.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

#include <optional>

namespace karven {

// A read-only list of query rows that Qt fetches lazily as the grid scrolls; money and quantity columns are
// shown as the shop reads them, dates as "dd.MM.yyyy".
class SalesListModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    enum class Kind { Text, Money, Quantity, Date };
    struct Column
    {
        QString title;
        Kind kind = Kind::Text;
    };

    SalesListModel(const QSqlDatabase& db, QList<Column> columns, QObject* parent = nullptr);

    // The receipts (SatisNo, MusteriNo, SatisTarihi, ToplamTutar, Kazanc) of period, or all, by number.
    bool loadSales(const std::optional<DateRange>& period, QString* error = nullptr);
    // The lines (UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari) of one receipt; none for satisNo -1.
    bool loadLines(qint64 satisNo, QString* error = nullptr);

    // The first column of a row as a number (SatisNo of a receipt); -1 outside the list.
    qint64 keyAt(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Empties the list when a load failed.
    bool loaded(bool shown);

    QSqlDatabase m_db;
    QList<Column> m_columns;
};

} // namespace karven
