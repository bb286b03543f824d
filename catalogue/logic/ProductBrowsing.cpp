#include "catalogue/logic/ProductBrowsing.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/Formats.h"
#include "report/BuiltinReports.h"

namespace karven {

namespace {

// The largest quantity the shop works with, as the till takes it.
constexpr Currency MaxQuantity = Currency::fromUnits(99'999);

} // namespace

StockAddition readStockAddition(const QString& typed)
{
    if (typed.isEmpty())
        return {};
    const std::optional<Currency> quantity = parseAmount(typed);
    if (!quantity)
        return {std::nullopt,
                QStringLiteral("\"%1\" geçerli bir miktar değil. Ondalık ayracı virgüldür, Örn. ( 2,5 )").arg(typed)};
    if (*quantity > MaxQuantity || *quantity < -MaxQuantity)
        return {std::nullopt, QStringLiteral("Miktar en fazla 99.999 olabilir.")};
    if (quantity->isZero())
        return {};
    return {quantity, {}};
}

QString stockAdditionQuestion(const QString& typed)
{
    return QStringLiteral("Bu Ürüne ") + typed + QStringLiteral(" Birim Ekleme Yapmak İstediğinizden Emin Misiniz ?");
}

ReportData inventoryReportData(const QList<Product>& products, const QString& shopName)
{
    ReportData data = labelData(products);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace karven
