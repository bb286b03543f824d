#include "customers/logic/ShopReports.h"

#include "data/CustomerStore.h"
#include "data/ShopStore.h"
#include "data/Sql.h"
#include "report/BuiltinReports.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace karven {

namespace {

// Money columns travel as Currency, so the report formats them exactly.
bool addRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const QStringList& moneyFields,
             const QString& dataSet, ReportData& data, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!sql::exec(q, sql, values, error))
        return false;
    QList<QVariantMap> rows;
    while (q.next()) {
        const QSqlRecord record = q.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            if (moneyFields.contains(name))
                row.insert(name, QVariant::fromValue(sql::readMoney(q.value(i))));
            else if (name == QLatin1String("SatisTarihi"))
                row.insert(name, QDate::fromString(q.value(i).toString().left(10), Qt::ISODate));
            else
                row.insert(name, q.value(i));
        }
        rows.append(row);
    }
    data.addDataSet(dataSet, rows);
    return true;
}

bool addShop(const QSqlDatabase& db, ReportData& data, QString* error)
{
    const std::optional<ShopInfo> shop = ShopStore(db).shop(error);
    if (!shop && error && !error->isEmpty())
        return false;
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shop ? shop->UreticiAdi : QString()}}});
    return true;
}

} // namespace

std::optional<ReportData> customerDebtsReportData(const QSqlDatabase& db, QString* error)
{
    ReportData data;
    if (!addShop(db, data, error) ||
        !addRows(db,
                 QStringLiteral("SELECT MusteriNo, AdiSoyadi, TelefonNumarasi, ToplamBorc FROM Musteriler "
                                "ORDER BY MusteriNo"),
                 {}, {QStringLiteral("ToplamBorc")}, reportNames::customers, data, error)) {
        return std::nullopt;
    }
    return data;
}

std::optional<ReportData> productsReportData(const QSqlDatabase& db, QString* error)
{
    ReportData data;
    if (!addShop(db, data, error) ||
        !addRows(db,
                 QStringLiteral("SELECT SeriNumarasi, UrunAdi, StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati "
                                "FROM Urunler ORDER BY UrunNo"),
                 {},
                 {QStringLiteral("StoktakiBirimMiktari"), QStringLiteral("BirimAlisFiyati"),
                  QStringLiteral("BirimSatisFiyati")},
                 reportNames::products, data, error)) {
        return std::nullopt;
    }
    return data;
}

std::optional<ReportData> customerSalesReportData(const QSqlDatabase& db, qint64 musteriNo, const DateRange& period,
                                                  QString* error)
{
    ReportData data;
    const std::optional<Customer> customer = CustomerStore(db).byId(musteriNo, error);
    if (!customer && error && !error->isEmpty())
        return std::nullopt;
    data.addDataSet(reportNames::customers,
                    {{{QStringLiteral("MusteriNo"), musteriNo},
                      {QStringLiteral("AdiSoyadi"), customer ? customer->AdiSoyadi : QString()}}});
    if (!addShop(db, data, error) ||
        !addRows(db,
                 QStringLiteral("SELECT l.SatisNo, l.SatisTarihi, l.UrunAdi, "
                                "l.BirimAdedi, l.BirimSatisFiyati, l.UrunSatisTutari, COALESCE(s.Kazanc, 0) AS Kazanc "
                                "FROM SatilanUrunler l LEFT JOIN Satislar s ON s.SatisNo = l.SatisNo "
                                "WHERE l.MusteriNo = ? AND l.SatisTarihi >= ? AND l.SatisTarihi < ? "
                                "ORDER BY l.SatisNo, l.UrunSatisNo"),
                 {musteriNo, sql::isoDate(period.first), sql::isoDate(period.last.addDays(1))},
                 {QStringLiteral("BirimAdedi"), QStringLiteral("BirimSatisFiyati"), QStringLiteral("UrunSatisTutari"),
                  QStringLiteral("Kazanc")},
                 reportNames::customerSaleLines, data, error)) {
        return std::nullopt;
    }
    return data;
}

} // namespace karven
