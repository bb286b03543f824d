#include "sale/logic/ReceiptModes.h"

#include "platform/Formats.h"
#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"

#include <QFileInfo>
#include <QVariant>

namespace karven {

ReceiptMode receiptModeFromText(const QString& text)
{
    if (text == QLatin1String("1"))
        return ReceiptMode::Print;
    if (text == QLatin1String("2"))
        return ReceiptMode::Preview;
    if (text == QLatin1String("4"))
        return ReceiptMode::None;
    return ReceiptMode::Ask;
}

const Setting& receiptModeSetting(PaymentType type)
{
    switch (type) {
    case PaymentType::Nakit:
        return settings::NakitSatisFisi;
    case PaymentType::Kart:
        return settings::KrediKartSatisFisi;
    case PaymentType::Veresiye:
        break;
    }
    return settings::VeresiyeSatisFisi;
}

ReceiptSettings ReceiptSettings::read(PaymentType type)
{
    ReceiptSettings result;
    result.mode = receiptModeFromText(receiptModeSetting(type).value());
    result.printer = settings::FisYazicisi.value();
    result.templateName = settings::FisTasarim.value();
    return result;
}

QStringList receiptFooterLines(const Session& session, PaymentType type, const QString& customerName)
{
    QStringList lines;
    if (session.isSignedIn())
        lines << session.kullaniciTipi + QStringLiteral(" : ") + session.kullaniciAdi;
    lines << QStringLiteral("Ödeme Türü : ") + paymentTypeText(type);
    if (type == PaymentType::Veresiye)
        lines << QStringLiteral("Müşteri :") + customerName;
    while (lines.size() < 3)
        lines << QString();
    return lines;
}

ReportData receiptData(const Sale& posted, const ShopInfo& shop, const QStringList& footerLines)
{
    ReportData data;
    QList<QVariantMap> lines;
    for (const SaleLine& line : posted.lines) {
        lines.append({{QStringLiteral("SatisNo"), posted.header.SatisNo},
                      {QStringLiteral("UrunNo"), line.UrunNo},
                      {QStringLiteral("UrunAdi"), line.UrunAdi},
                      {QStringLiteral("BirimAdedi"), QVariant::fromValue(line.BirimAdedi)},
                      {QStringLiteral("BirimSatisFiyati"), QVariant::fromValue(line.BirimSatisFiyati)},
                      {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(line.UrunSatisTutari)}});
    }
    data.addDataSet(reportNames::cartLines, lines);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shop.UreticiAdi},
                                         {QStringLiteral("Adres"), shop.Adres},
                                         {QStringLiteral("Notlar"), shop.Notlar}}});
    QVariantMap footer;
    for (int i = 0; i < 10; ++i)
        footer.insert(QStringLiteral("Alan%1").arg(i + 1), i < footerLines.size() ? footerLines[i] : QString());
    data.addDataSet(reportNames::receiptFooter, {footer});
    data.setVariable(reportNames::receiptDiscount, QVariant::fromValue(posted.header.Kazanc));
    data.setVariable(reportNames::receiptPaidTotal, QVariant::fromValue(posted.header.ToplamTutar));
    return data;
}

bool receiptData(const QSqlDatabase& db, const Sale& posted, const Session& session, ReportData* data, QString* error)
{
    QString failure;
    const std::optional<ShopInfo> shop = ShopStore(db).shop(&failure);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // The customer's name as the sale recorded it on its lines.
    const QString customer = posted.lines.isEmpty() ? QString() : posted.lines.first().MusteriAdi;
    PaymentType type = PaymentType::Nakit;
    if (posted.header.SatisTipi == paymentTypeText(PaymentType::Kart))
        type = PaymentType::Kart;
    else if (posted.header.SatisTipi == paymentTypeText(PaymentType::Veresiye))
        type = PaymentType::Veresiye;
    *data = receiptData(posted, shop.value_or(ShopInfo()), receiptFooterLines(session, type, customer));
    return true;
}

ReportTemplate receiptTemplate(const QString& templateName, QString* warning)
{
    ReportTemplate report = receiptReport();
    if (templateName.trimmed().isEmpty())
        return report;
    // Only a file of the working folder: the setting must not lead the program elsewhere.
    if (QFileInfo(templateName).fileName() != templateName || templateName == QLatin1String("..")) {
        if (warning)
            *warning = QStringLiteral("Fiş tasarımı \"%1\" çalışma klasöründe bir dosya adı değil. "
                                      "Hazır fiş tasarımı kullanılacak.")
                           .arg(templateName);
        return report;
    }
    QString error;
    if (!loadReportTemplate(templateName, &report, &error)) {
        if (warning)
            *warning = error + QStringLiteral(" Hazır fiş tasarımı kullanılacak.");
        return receiptReport();
    }
    return report;
}

ReceiptQuestionText ReceiptQuestionText::make(PaymentType type, const QString& customerName, const QString& totalText,
                                              const QString& discountText)
{
    ReceiptQuestionText text;
    switch (type) {
    case PaymentType::Nakit:
        text.paymentLine = QStringLiteral("Ödeme Türü : NAKİT ");
        break;
    case PaymentType::Kart:
        text.paymentLine = QStringLiteral("Ödeme Türü : KART ");
        break;
    case PaymentType::Veresiye:
        text.paymentLine =
            QStringLiteral("Müşteri Adı : ") + customerName + QStringLiteral("\r\nÖdeme Türü : VERESİYE ");
        break;
    }
    text.totalLine = QStringLiteral("Toplam Tutar : ") + totalText;
    const std::optional<Currency> discount =
        discountText.trimmed().isEmpty() ? std::nullopt : parseAmount(discountText);
    text.discountLine = QStringLiteral("İndirim : ") + (discount ? moneyText(*discount) : QStringLiteral("0 TL"));
    return text;
}

} // namespace karven
