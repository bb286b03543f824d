/*
 * Builds the report tables by running one fixed SELECT per report and copying every result row
 * into a RowTable named by the query's own columns. The three public reads differ only in their
 * SQL, bound values and money columns. rows converts those columns through sql::readMoney, turns
 * SatisTarihi into a QDate and lets the products read stop early through keepGoing.
 */
#include "data/ReportRowsStore.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace karven {

std::optional<RowTable> ReportRowsStore::customerDebts(QString* error) const
{
    // Only ToplamBorc is read as money; the other columns keep their stored values.
    return rows(QStringLiteral("SELECT MusteriNo, AdiSoyadi, TelefonNumarasi, ToplamBorc FROM Musteriler "
                               "ORDER BY MusteriNo"),
                {}, {QStringLiteral("ToplamBorc")}, error);
}

std::optional<RowTable> ReportRowsStore::products(QString* error, const std::function<bool()>& keepGoing) const
{
    return rows(
        QStringLiteral("SELECT SeriNumarasi, UrunAdi, StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati "
                       "FROM Urunler ORDER BY UrunNo"),
        {},
        {QStringLiteral("StoktakiBirimMiktari"), QStringLiteral("BirimAlisFiyati"), QStringLiteral("BirimSatisFiyati")},
        error, keepGoing);
}

std::optional<RowTable> ReportRowsStore::customerSaleLines(qint64 musteriNo, const DayRange& days, QString* error) const
{
    // The upper bound is the day after days.last, taken as exclusive, so a SatisTarihi text
    // carrying a time of day on the last day still sorts below it and counts. The LEFT JOIN with
    // COALESCE gives 0 for Kazanc when a line has no header row; the alias keeps the name Kazanc,
    // which the money list matches.
    return rows(QStringLiteral("SELECT l.SatisNo, l.SatisTarihi, l.UrunAdi, "
                               "l.BirimAdedi, l.BirimSatisFiyati, l.UrunSatisTutari, COALESCE(s.Kazanc, 0) AS Kazanc "
                               "FROM SatilanUrunler l LEFT JOIN Satislar s ON s.SatisNo = l.SatisNo "
                               "WHERE l.MusteriNo = ? AND l.SatisTarihi >= ? AND l.SatisTarihi < ? "
                               "ORDER BY l.SatisNo, l.UrunSatisNo"),
                {musteriNo, isoDate(days.first), isoDate(days.last.addDays(1))},
                {QStringLiteral("BirimAdedi"), QStringLiteral("BirimSatisFiyati"), QStringLiteral("UrunSatisTutari"),
                 QStringLiteral("Kazanc")},
                error);
}

std::optional<RowTable> ReportRowsStore::rows(const QString& sql, const QVariantList& values,
                                              const QStringList& moneyFields, QString* error,
                                              const std::function<bool()>& keepGoing) const
{
    const sql::UnmappedReads unmapped(m_db);
    QSqlQuery q(m_db);
    // The rows are read once, front to back, so Qt need not keep earlier rows for going back.
    q.setForwardOnly(true);
    if (!sql::exec(q, sql, values, error))
        return std::nullopt;
    RowTable table;
    // The names come from the record after exec, so a report without rows still has its columns.
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns.append(record.fieldName(i));
    while (q.next()) {
        QVariantList row;
        row.reserve(table.columns.size());
        for (int i = 0; i < table.columns.size(); ++i) {
            const QString& name = table.columns.at(i);
            // Columns are matched by the name the query returns. For SatisTarihi only the first 10
            // characters, the YYYY-MM-DD part, are parsed; text that does not parse gives an
            // invalid QDate.
            if (moneyFields.contains(name))
                row.append(QVariant::fromValue(sql::readMoney(q.value(i))));
            else if (name == QLatin1String("SatisTarihi"))
                row.append(QDate::fromString(q.value(i).toString().left(10), Qt::ISODate));
            else
                row.append(q.value(i));
        }
        table.rows.append(std::move(row));
        // Each row is appended before keepGoing is asked. A false answer throws away the whole
        // table and returns nothing without setting error.
        if (keepGoing && !keepGoing())
            return std::nullopt;
    }
    return table;
}

} // namespace karven
