/*
 * Turns the quantity typed for Ekle into an amount or a refusal, and builds the inventory report's
 * data from products. Both inventoryReportData overloads make each Product into the same ten-value
 * row through inventoryRow, whose order must match InventoryColumns. They hand the rows to
 * inventoryData, which adds the products table and a shop data set holding only the shop's name.
 * The database overload reads the listing itself, ordered by group and then by name, and keepGoing
 * can stop it part way.
 */
#include "catalogue/logic/ProductBrowsing.h"

#include "data/ShopStore.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "report/BuiltinReports.h"

#include <QSet>
#include <QVariantMap>

namespace karven {

StockAddition readStockAddition(const QString& typed)
{
    // An empty box means nothing to add and gives no refusal.
    if (typed.isEmpty())
        return {};
    const std::optional<Currency> quantity = parseAmount(typed);
    if (!quantity)
        return {std::nullopt, QStringLiteral("\"%1\" geçerli bir miktar değil. Ondalık ayracı virgüldür, Örn. ( 2,5 )")
                                  .arg(quotedPiece(typed))};
    // A non-empty message from the bounds check means the quantity is beyond the allowed change,
    // and that message becomes the refusal.
    if (const QString limit = bounds::quantityChangeLimitMessage(*quantity); !limit.isEmpty())
        return {std::nullopt, limit};
    // Zero, e.g. typed as "0,0", is treated like an empty box: no quantity and no refusal.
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
const QStringList InventoryColumns = {
    QStringLiteral("GrupAdi"),         QStringLiteral("SeriNumarasi"),
    QStringLiteral("UrunAdi"),         QStringLiteral("StoktakiBirimMiktari"),
    QStringLiteral("beden"),           QStringLiteral("renk"),
    QStringLiteral("marka"),           QStringLiteral("model"),
    QStringLiteral("BirimAlisFiyati"), QStringLiteral("BirimSatisFiyati"),
};

QVariantList inventoryRow(const Product& p)
{
    // The order must match InventoryColumns one to one. Amounts stay Currency values through
    // QVariant::fromValue rather than being turned into text.
    return QVariantList{
        p.GrupAdi,
        p.SeriNumarasi,
        p.UrunAdi,
        QVariant::fromValue(p.StoktakiBirimMiktari),
        p.beden,
        p.renk,
        p.marka,
        p.model,
        QVariant::fromValue(p.BirimAlisFiyati),
        QVariant::fromValue(p.BirimSatisFiyati),
    };
}

ReportData inventoryData(QList<QVariantList> rows, const QString& shopName)
{
    ReportData data;
    data.addTable(reportNames::products, RowTable{InventoryColumns, std::move(rows)});
    // The shop data set is one record with the single key UreticiAdi, which holds the shop's name.
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace

ReportData inventoryReportData(const QList<Product>& products, const QString& shopName)
{
    QList<QVariantList> rows;
    rows.reserve(products.size());
    for (const Product& p : products)
        rows << inventoryRow(p);
    return inventoryData(std::move(rows), shopName);
}

std::optional<ReportData> inventoryReportData(const QSqlDatabase& db, ProductListing listing, QString* error,
                                              const std::function<bool()>& keepGoing,
                                              const std::function<void()>& between)
{
    // A missing shop with no error message is not a failure; the report then goes out with an
    // empty shop name.
    const std::optional<ShopInfo> shop = ShopStore(db).shop(error);
    if (!shop && error && !error->isEmpty())
        return std::nullopt;
    // The order is set here whatever the caller's listing asked for, so that rows come grouped.
    listing.order = ProductListing::Order::ByGroupThenName;
    // A group's name is held once for all its products.
    QSet<QString> groups;
    // Runs once for each product as it is read.
    const auto row = [&groups](const Product& p) {
        QVariantList values = inventoryRow(p);
        const auto known = groups.constFind(p.GrupAdi);
        // values[0] is the group column. The first product of a group inserts its name into the
        // set, and every later one takes the stored copy, so equal names share one implicitly
        // shared QString.
        values[0] = known != groups.cend() ? *known : *groups.insert(p.GrupAdi);
        return values;
    };
    std::optional<QList<QVariantList>> rows =
        ProductStore(db).listingRows<QVariantList>(listing, row, error, keepGoing, between);
    // A failed or stopped read gives no report at all rather than a partial one.
    if (!rows)
        return std::nullopt;
    return inventoryData(std::move(*rows), shop ? shop->UreticiAdi : QString());
}

} // namespace karven
