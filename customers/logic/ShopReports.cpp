/*
 * Gathers the data sets of the reports window's A4 reports. Each one adds the shop's name and one
 * table of rows read from the report rows store; the customer sales report also adds the
 * customer's number and name. Reads go in a fixed order, and the first failure ends the build with
 * nullopt.
 */
#include "customers/logic/ShopReports.h"

#include "data/CustomerStore.h"
#include "data/ReportRowsStore.h"
#include "data/ShopStore.h"
#include "report/BuiltinReports.h"

namespace karven {

namespace {

// Takes the read result by value so its table can be moved into data; a failed read adds nothing
// and returns false.
bool addRows(std::optional<RowTable> rows, const QString& dataSet, ReportData& data)
{
    if (!rows)
        return false;
    data.addTable(dataSet, std::move(*rows));
    return true;
}

bool addShop(const QSqlDatabase& db, ReportData& data, QString* error)
{
    const std::optional<ShopInfo> shop = ShopStore(db).shop(error);
    // A failed read is told apart from an absent shop only through error: with an error set it
    // stops, otherwise the report goes on with an empty shop name.
    if (!shop && error && !error->isEmpty())
        return false;
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shop ? shop->UreticiAdi : QString()}}});
    return true;
}

} // namespace

std::optional<ReportData> customerDebtsReportData(const QSqlDatabase& db, QString* error)
{
    ReportData data;
    // The shop is added first, and the rows are not read when that step fails.
    if (!addShop(db, data, error) || !addRows(ReportRowsStore(db).customerDebts(error), reportNames::customers, data)) {
        return std::nullopt;
    }
    return data;
}

std::optional<ReportData> productsReportData(const QSqlDatabase& db, QString* error,
                                             const std::function<bool()>& keepGoing)
{
    ReportData data;
    if (!addShop(db, data, error) ||
        !addRows(ReportRowsStore(db).products(error, keepGoing), reportNames::products, data)) {
        return std::nullopt;
    }
    return data;
}

std::optional<ReportData> customerSalesReportData(const QSqlDatabase& db, qint64 musteriNo, const DateRange& period,
                                                  QString* error)
{
    ReportData data;
    const std::optional<Customer> customer = CustomerStore(db).byId(musteriNo, error);
    // Follows the same rule as for the shop: an absent customer without an error is printed with
    // an empty name.
    if (!customer && error && !error->isEmpty())
        return std::nullopt;
    data.addDataSet(reportNames::customers,
                    {{{QStringLiteral("MusteriNo"), musteriNo},
                      {QStringLiteral("AdiSoyadi"), customer ? customer->AdiSoyadi : QString()}}});
    if (!addShop(db, data, error) ||
        !addRows(ReportRowsStore(db).customerSaleLines(musteriNo, DayRange{period.first, period.last}, error),
                 reportNames::customerSaleLines, data)) {
        return std::nullopt;
    }
    return data;
}

} // namespace karven
