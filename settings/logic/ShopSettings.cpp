/*
 * Reads and saves what the settings window shows: the shop row's six contact fields, the receipt
 * mode of each payment type, the receipt printer and template, and the label printer. Shop data
 * goes through a database transaction. The other saves go through a single Setting::set or one
 * SettingsWrite commit. Each save returns a Result whose message is either the failure text passed
 * up from the store or settings, or one of the fixed Turkish confirmations. entryOf maps a stored
 * printer or template name back to its position in a list.
 */
#include "settings/logic/ShopSettings.h"

#include "data/Database.h"
#include "data/ShopStore.h"
#include "platform/Settings.h"
#include "platform/TurkishText.h"

namespace karven::shopsettings {

namespace {

// Shared confirmation for the saves that have no wording of their own.
const QString Saved = QStringLiteral("İşleminiz Başarılı Bir Şekilde Kaydedilmiştir.");
// Returned when both choices are empty: nothing is stored and the result counts as not ok.
const QString NothingChosen = QStringLiteral("Listeden seçim yapılmadığı için hiçbir ayar değiştirilmedi.");

} // namespace

// Returns nullopt when the store finds no shop row or fails; the store fills error.
std::optional<ShopData> readShopData(const QSqlDatabase& db, QString* error)
{
    const std::optional<ShopInfo> shop = ShopStore(db).shop(error);
    if (!shop)
        return std::nullopt;
    return ShopData{shop->UreticiAdi, shop->KisiAdi,      shop->TelefonNumarasi,
                    shop->Adres,      shop->EpostaAdresi, shop->InternetAdresi};
}

Result saveShopData(const QSqlDatabase& db, const ShopData& data)
{
    QString error;
    // The row is read again inside the transaction and only the six fields are replaced, so the
    // row's other fields keep their stored values. A false from the lambda, whether there is no
    // row or saveShop fails, makes saved false with the failure text in error.
    const bool saved = Database::transaction(
        db,
        [&](QString* failure) {
            ShopStore store(db);
            std::optional<ShopInfo> shop = store.shop(failure);
            if (!shop)
                return false;
            shop->UreticiAdi = data.UreticiAdi;
            shop->KisiAdi = data.KisiAdi;
            shop->TelefonNumarasi = data.TelefonNumarasi;
            shop->Adres = data.Adres;
            shop->EpostaAdresi = data.EpostaAdresi;
            shop->InternetAdresi = data.InternetAdresi;
            return store.saveShop(*shop, failure);
        },
        &error);
    if (!saved)
        return {false, error};
    return {true, QStringLiteral("Bilgileriniz Başarılı Bir Şekilde Güncellenmiştir.")};
}

// Every listed enumerator returns from the switch. The empty text after it is reached only for a
// value outside them.
QString receiptModeCaption(ReceiptMode mode)
{
    switch (mode) {
    case ReceiptMode::Print:
        return QStringLiteral("Otomatik Yazdır");
    case ReceiptMode::Preview:
        return QStringLiteral("Yazdırmadan Önce Göster");
    case ReceiptMode::Ask:
        return QStringLiteral("Yazdırmak için Sor");
    case ReceiptMode::None:
        return QStringLiteral("Yazdırma (Devre Dışı)");
    }
    return QString();
}

QString receiptModeGroupTitle(PaymentType type)
{
    switch (type) {
    case PaymentType::Nakit:
        return QStringLiteral("NAKİT SATIŞ FİŞİ");
    case PaymentType::Kart:
        return QStringLiteral("KREDİ KART SATIŞ FİŞİ");
    case PaymentType::Veresiye:
        return QStringLiteral("VERESİYE SATIŞ FİŞİ");
    }
    return QString();
}

Result saveReceiptMode(PaymentType type, ReceiptMode mode)
{
    QString error;
    // receiptModeSetting picks the key of the payment type and receiptModeCode the text stored for
    // the mode. The value is stored before any message is chosen.
    if (!receiptModeSetting(type).set(receiptModeCode(mode), &error))
        return {false, error};
    switch (type) {
    case PaymentType::Nakit:
        return {true, QStringLiteral("Nakit Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir.")};
    case PaymentType::Kart:
        return {true, QStringLiteral("Kredi Kart Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir.")};
    case PaymentType::Veresiye:
        return {true, QStringLiteral("Veresiye Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir.")};
    }
    // Reached only for a payment type outside the three above.
    return {true, Saved};
}

Result saveReceiptPrinting(const QString& printer, const QString& templateName, const ReportPicturesPrepare& prepare)
{
    if (printer.isEmpty() && templateName.isEmpty())
        return {false, NothingChosen};
    // A template the till would refuse is said now, not at the next sale; what was stored stays.
    QString problem;
    // The template is checked only when one was chosen, with prepare passed on for its pictures. A
    // refused template also stops a valid printer choice from being stored.
    if (!templateName.isEmpty() && !checkReceiptTemplate(templateName, &problem, prepare))
        return {false, problem + QStringLiteral(" Fiş ayarları kaydedilmedi.")};
    // Only the non-empty choices are set, and both go out in one commit.
    SettingsWrite write;
    if (!printer.isEmpty())
        write.set(settings::FisYazicisi, printer);
    if (!templateName.isEmpty())
        write.set(settings::FisTasarim, templateName);
    QString error;
    if (!write.commit(&error))
        return {false, error};
    return {true, Saved};
}

Result saveLabelPrinter(const QString& printer)
{
    if (printer.isEmpty())
        return {false, NothingChosen};
    QString error;
    if (!settings::BarkodYazicisi.set(printer, &error))
        return {false, error};
    return {true, Saved};
}

int entryOf(const QStringList& entries, const QString& stored)
{
    const QString wanted = turkishFold(stored);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (turkishFold(entries[i]) == wanted || entries[i].compare(stored, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace karven::shopsettings
