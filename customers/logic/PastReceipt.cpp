/*
 * Builds the report data for reprinting a past sale. It holds one data set row per sale line, one
 * shop row, and the discount and paid total as variables. The database overload reads the sale and
 * then the shop, and hands both to the first overload.
 */
#include "customers/logic/PastReceipt.h"

#include "report/BuiltinReports.h"

namespace karven {

ReportData pastReceiptData(const Sale& sale, const ShopInfo& shop)
{
    ReportData data;
    QList<QVariantMap> lines;
    for (const SaleLine& line : sale.lines) {
        // SatisNo comes from the sale header and is the same in every line row.
        lines.append({{QStringLiteral("SatisNo"), sale.header.SatisNo},
                      {QStringLiteral("UrunNo"), line.UrunNo},
                      {QStringLiteral("UrunAdi"), line.UrunAdi},
                      {QStringLiteral("BirimAdedi"), QVariant::fromValue(line.BirimAdedi)},
                      {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(line.UrunSatisTutari)}});
    }
    data.addDataSet(reportNames::saleLines, lines);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shop.UreticiAdi},
                                         {QStringLiteral("KisiAdi"), shop.KisiAdi},
                                         {QStringLiteral("TelefonNumarasi"), shop.TelefonNumarasi},
                                         {QStringLiteral("Adres"), shop.Adres},
                                         {QStringLiteral("Notlar"), shop.Notlar}}});
    data.setVariable(reportNames::receiptDiscount, QVariant::fromValue(sale.header.Kazanc));
    data.setVariable(reportNames::receiptPaidTotal, QVariant::fromValue(sale.header.ToplamTutar));
    return data;
}

bool pastReceiptData(const QSqlDatabase& db, qint64 satisNo, ReportData* data, QString* error)
{
    QString failure;
    const std::optional<Sale> sale = SaleStore(db).sale(satisNo, &failure);
    // The shop is read only when the sale was found. Both reads write into one failure text, so a
    // failure in either read ends the call.
    const std::optional<ShopInfo> shop = sale ? ShopStore(db).shop(&failure) : std::nullopt;
    if (!failure.isEmpty() || !sale) {
        if (error)
            *error = failure;
        // With a null error the failure text is dropped, but false is still returned.
        return false;
    }
    *data = pastReceiptData(*sale, shop.value_or(ShopInfo()));
    return true;
}

} // namespace karven
