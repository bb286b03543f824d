/*
 * Adds free-price lines to the cart: a price typed for a group, with no product behind it. sell
 * parses the price, reads the group again, takes the next sale number, builds the line with
 * freePriceLine and hands it to the cart store. Each step that fails stops there with its message
 * in error, and nothing is added. The button helpers place up to FreePriceButtonLimit groups on
 * the window, four to a row.
 */
#include "sale/logic/FreePrice.h"

#include "data/ColumnValues.h"
#include "data/SaleStore.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"

namespace karven {

std::optional<QPoint> freePriceButtonPosition(int k)
{
    // Five rows of four cover k up to 20, so row stays within 0..4 and inside both tables.
    if (k < 1 || k > FreePriceButtonLimit)
        return std::nullopt;
    // The rows of the design do not start at quite the same left edge.
    static constexpr int RowTop[] = {20, 112, 204, 296, 388};
    static constexpr int RowLeft[] = {415, 416, 418, 418, 418};
    // Example: k = 6 gives row 1 and column 1, so the button sits at (416 + 123, 112) = (539,
    // 112).
    const int row = (k - 1) / 4;
    const int column = (k - 1) % 4;
    return QPoint(RowLeft[row] + 123 * column, RowTop[row]);
}

Currency freePricePurchasePrice(Currency price, const std::optional<Currency>& kar)
{
    // kar is held in Currency units, so 100 must be scaled the same way. Example: price 40 with
    // Kar 25 gives 40 × (100 − 25) / 100 = 30. An empty Kar leaves the price as it is.
    const qint64 hundred = 100 * Currency::Scale;
    return price.scaledBy(hundred - kar.value_or(Currency()).raw(), hundred);
}

std::optional<Currency> parseFreePrice(const QString& text, QString* error)
{
    if (text.trimmed().isEmpty()) {
        sql::setError(error, QStringLiteral("Lütfen fiyat giriniz."));
        return std::nullopt;
    }
    bool tooLarge = false;
    const std::optional<Currency> price = parseAmount(text, &tooLarge);
    // Too large is checked before validity, so an oversized amount gets the bounds message rather
    // than the format message. A price of zero is accepted.
    if (tooLarge) {
        sql::setError(error, bounds::amountTooLargeText(bounds::unitPriceName()));
        return std::nullopt;
    }
    if (!price || price->isNegative()) {
        sql::setError(error,
                      QStringLiteral("Geçersiz fiyat. Fiyatı kuruş için virgül kullanarak giriniz (örnek: 12,50)."));
        return std::nullopt;
    }
    return price;
}

CartLine freePriceLine(const FreePriceGroup& group, Currency price, qint64 satisNo, const QDateTime& now)
{
    CartLine line;
    line.SatisNo = satisNo;
    line.UrunNo = 0;
    line.UrunAdi = group.KategoriAdi;
    line.UrunAciklamasi = now;
    // With quantity 1, the line amount equals the unit price.
    line.BirimAdedi = Currency::fromUnits(1);
    line.BirimSatisFiyati = price;
    line.UrunSatisTutari = price;
    line.AlisFiyati = freePricePurchasePrice(price, group.Kar);
    return line;
}

QList<FreePriceGroup> FreePriceSale::buttonGroups(QString* error) const
{
    // mid keeps the first FreePriceButtonLimit groups; fewer groups are returned as they are.
    return GroupStore(m_db).freePriceGroups(error).mid(0, FreePriceButtonLimit);
}

bool FreePriceSale::sell(qint64 kategoriNo, const QString& priceText, CartLine* added, QString* error)
{
    const std::optional<Currency> price = parseFreePrice(priceText, error);
    if (!price)
        return false;
    QString readError;
    const std::optional<FreePriceGroup> group = GroupStore(m_db).byId(kategoriNo, &readError);
    if (!group) {
        // A group that is missing without a read error gets the not-found text.
        sql::setError(error, readError.isEmpty() ? QStringLiteral("Grup bulunamadı.") : readError);
        return false;
    }
    const qint64 satisNo = SaleStore(m_db).nextSaleNumber(&readError);
    // Failure is judged by the error text, not by the number returned.
    if (!readError.isEmpty()) {
        sql::setError(error, readError);
        return false;
    }
    CartLine line = freePriceLine(*group, *price, satisNo, QDateTime::currentDateTime());
    if (!CartStore(m_db).add(line, error))
        return false;
    if (added)
        *added = line;
    return true;
}

} // namespace karven
