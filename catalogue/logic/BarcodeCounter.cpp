/*
 * Hands out in-store barcode numbers from one of two counters kept as text in the settings.
 * generateBarcode asks whether the catalogue has any product, starts at the counter's seed or at
 * the stored number plus one, steps past numbers a product already carries, and stores the chosen
 * number before returning it. nextBarcodeNumber is the one step used both for the stored value and
 * for each skip.
 */
#include "catalogue/logic/BarcodeCounter.h"

#include "data/CatalogueStore.h"
#include "data/ProductStore.h"
#include "platform/QuotedText.h"
#include "platform/Settings.h"

namespace karven {

QString barcodeCounterSeed(BarcodeCounter counter)
{
    return counter == BarcodeCounter::Normal ? QStringLiteral("72000001") : QStringLiteral("2700001");
}

const Setting& barcodeCounterSetting(BarcodeCounter counter)
{
    return counter == BarcodeCounter::Normal ? settings::SonOlusanBarkod : settings::SonOlusanBarkod2;
}

// The eighteen-digit limit keeps toLongLong and the +1 inside a qint64: eighteen nines plus one
// still fits. Leading zeros are dropped because the text is rebuilt from the integer, so "0042"
// gives "43".
std::optional<QString> nextBarcodeNumber(const QString& stored)
{
    const QString digits = stored.trimmed();
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return QString::number(digits.toLongLong() + 1);
}

GeneratedBarcode generateBarcode(BarcodeCounter counter, const QSqlDatabase& db)
{
    GeneratedBarcode result;
    QString error;
    const bool anyProduct = CatalogueStore(db).hasProducts(&error);
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }

    const Setting& setting = barcodeCounterSetting(counter);
    const QString stored = setting.value();
    QString candidate = barcodeCounterSeed(counter);
    // An empty catalogue restarts at the seed even when a number is stored.
    if (anyProduct && !stored.isEmpty()) {
        const std::optional<QString> next = nextBarcodeNumber(stored);
        if (!next) {
            result.error = QStringLiteral("Son oluşturulan barkod kaydı (\"%1\") bir sayı değil; yeni barkod "
                                          "oluşturulamadı.")
                               .arg(quotedPiece(stored));
            return result;
        }
        candidate = *next;
    }

    const ProductStore products(db);
    // The loop also ends when barcodeTaken fails, with error set; that case is caught just below,
    // before anything is stored.
    while (products.barcodeTaken(candidate, 0, &error)) {
        const std::optional<QString> next = nextBarcodeNumber(candidate);
        if (!next) {
            result.error = QStringLiteral("Yeni barkod oluşturulamadı: sayaç sınırına ulaşıldı.");
            return result;
        }
        candidate = *next;
    }
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }

    // A number given out without its counter stored would be given out again.
    if (!setting.set(candidate, &error)) {
        result.error = error;
        return result;
    }
    result.barcode = candidate;
    return result;
}

} // namespace karven
