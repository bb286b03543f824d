#include "catalogue/logic/ProductBrowsing.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "report/BuiltinReports.h"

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

ReportData inventoryReportData(const QList<Product>& products, const QString& shopName)
{
    ReportData data = labelData(products);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace karven
