#include "catalogue/logic/ProductBrowsing.h"

#include "data/ShopStore.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "report/BuiltinReports.h"

#include <QVariantMap>

namespace karven {

StockAddition readStockAddition(const QString& typed)
{
    if (typed.isEmpty())
        return {};
    const std::optional<Currency> quantity = parseAmount(typed);
    if (!quantity)
        return {std::nullopt, QStringLiteral("\"%1\" geçerli bir miktar değil. Ondalık ayracı virgüldür, Örn. ( 2,5 )")
                                  .arg(quotedPiece(typed))};
    if (const QString limit = bounds::quantityChangeLimitMessage(*quantity); !limit.isEmpty())
        return {std::nullopt, limit};
    if (quantity->isZero())
        return {};
    return {quantity, {}};
}

QString stockAdditionQuestion(const QString& typed)
{
    return QStringLiteral("Bu Ürüne ") + quotedPiece(typed) +
           QStringLiteral(" Birim Ekleme Yapmak İstediğinizden Emin Misiniz ?");
}

namespace {

// The columns the inventory prints and sums, and no more: for the whole catalogue every further column of every row
// would cost the report tens of megabytes.
QVariantMap inventoryRow(const Product& p)
{
    return QVariantMap{
        {QStringLiteral("GrupAdi"), p.GrupAdi},
        {QStringLiteral("SeriNumarasi"), p.SeriNumarasi},
        {QStringLiteral("UrunAdi"), p.UrunAdi},
        {QStringLiteral("StoktakiBirimMiktari"), QVariant::fromValue(p.StoktakiBirimMiktari)},
        {QStringLiteral("beden"), p.beden},
        {QStringLiteral("renk"), p.renk},
        {QStringLiteral("marka"), p.marka},
        {QStringLiteral("model"), p.model},
        {QStringLiteral("BirimAlisFiyati"), QVariant::fromValue(p.BirimAlisFiyati)},
        {QStringLiteral("BirimSatisFiyati"), QVariant::fromValue(p.BirimSatisFiyati)},
    };
}

ReportData inventoryData(const QList<QVariantMap>& rows, const QString& shopName)
{
    ReportData data;
    data.addDataSet(reportNames::products, rows);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace

ReportData inventoryReportData(const QList<Product>& products, const QString& shopName)
{
    QList<QVariantMap> rows;
    rows.reserve(products.size());
    for (const Product& p : products)
        rows << inventoryRow(p);
    return inventoryData(rows, shopName);
}

std::optional<ReportData> inventoryReportData(const QSqlDatabase& db, ProductListing listing, QString* error,
                                              const std::function<bool()>& keepGoing,
                                              const std::function<void()>& between)
{
    const std::optional<ShopInfo> shop = ShopStore(db).shop(error);
    if (!shop && error && !error->isEmpty())
        return std::nullopt;
    listing.order = ProductListing::Order::ByGroupThenName;
    const std::optional<QList<QVariantMap>> rows =
        ProductStore(db).listingRows<QVariantMap>(listing, inventoryRow, error, keepGoing, between);
    if (!rows)
        return std::nullopt;
    return inventoryData(*rows, shop ? shop->UreticiAdi : QString());
}

} // namespace karven
