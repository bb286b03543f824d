#include "catalogue/logic/BarcodeCounter.h"

#include "data/CatalogueStore.h"
#include "data/ProductStore.h"
#include "platform/SettingsStore.h"

namespace karven {

namespace {

SettingsStore counterSettings(BarcodeCounter counter)
{
    return SettingsStore(counter == BarcodeCounter::Normal ? SettingsStore::Application::Lantika
                                                           : SettingsStore::Application::Karven);
}

} // namespace

QString barcodeCounterSeed(BarcodeCounter counter)
{
    return counter == BarcodeCounter::Normal ? QStringLiteral("72000001") : QStringLiteral("2700001");
}

QString barcodeCounterSettingName(BarcodeCounter counter)
{
    return counter == BarcodeCounter::Normal ? QStringLiteral("SonOlusanBarkod") : QStringLiteral("SonOlusanBarkod2");
}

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

    SettingsStore settings = counterSettings(counter);
    const QString name = barcodeCounterSettingName(counter);
    const QString stored = settings.value(name);
    QString candidate = barcodeCounterSeed(counter);
    if (anyProduct && !stored.isEmpty()) {
        const std::optional<QString> next = nextBarcodeNumber(stored);
        if (!next) {
            result.error = QStringLiteral("Son oluşturulan barkod kaydı (\"%1\") bir sayı değil; yeni barkod "
                                          "oluşturulamadı.")
                               .arg(stored);
            return result;
        }
        candidate = *next;
    }

    const ProductStore products(db);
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

    settings.setValue(name, candidate);
    result.barcode = candidate;
    return result;
}

} // namespace karven
