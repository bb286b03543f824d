/*
 * Reads each payment type's receipt settings, turns a posted sale into the data sets a receipt
 * template reads, and decides which template prints. The template choice goes through one
 * process-wide ReportTemplateInForce. receiptTemplate loads the named working-folder file into it
 * or falls back to the built-in one. checkReceiptTemplate and checkReceiptLayout test a template
 * by laying it out over made-up sales from receiptSampleData, using a local copy rather than the
 * one in force. warmReceiptPictures loads each distinct template the payment types name and has
 * its pictures decoded ahead of the first sale.
 */
#include "sale/logic/ReceiptModes.h"

#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/ReportPages.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplateFile.h"

#include <QFileInfo>
#include <QVariant>

namespace karven {

ReceiptMode receiptModeFromText(const QString& text)
{
    // Codes are compared as exact text, so " 1" or "01" fall through to Ask.
    if (text == QLatin1String("1"))
        return ReceiptMode::Print;
    if (text == QLatin1String("2"))
        return ReceiptMode::Preview;
    if (text == QLatin1String("4"))
        return ReceiptMode::None;
    return ReceiptMode::Ask;
}

QString receiptModeCode(ReceiptMode mode)
{
    switch (mode) {
    case ReceiptMode::Print:
        return QStringLiteral("1");
    case ReceiptMode::Preview:
        return QStringLiteral("2");
    case ReceiptMode::Ask:
        return QStringLiteral("3");
    case ReceiptMode::None:
        return QStringLiteral("4");
    }
    // Reached only for a value outside the enumerators, which gets Ask's code.
    return QStringLiteral("3");
}

const Setting& receiptModeSetting(PaymentType type)
{
    switch (type) {
    case PaymentType::Nakit:
        return settings::NakitSatisFisi;
    case PaymentType::Kart:
        return settings::KrediKartSatisFisi;
    case PaymentType::Veresiye:
        // Veresiye breaks out to the shared return below, which also catches any value outside the
        // enumerators.
        break;
    }
    return settings::VeresiyeSatisFisi;
}

ReceiptSettings ReceiptSettings::read(PaymentType type)
{
    ReceiptSettings result;
    // Only the mode depends on the payment type; the printer and the template name are shared by
    // all three.
    result.mode = receiptModeFromText(receiptModeSetting(type).value());
    result.printer = settings::FisYazicisi.value();
    result.templateName = settings::FisTasarim.value();
    return result;
}

QStringList receiptFooterLines(const Session& session, PaymentType type, const QString& customerName)
{
    QStringList lines;
    // Example: a signed-out credit sale gives the payment line, the customer line and one empty
    // line.
    if (session.isSignedIn())
        lines << session.kullaniciTipi + QStringLiteral(" : ") + session.kullaniciAdi;
    lines << QStringLiteral("Ödeme Türü : ") + paymentTypeText(type);
    if (type == PaymentType::Veresiye)
        lines << QStringLiteral("Müşteri :") + customerName;
    // Padding only raises the count; a signed-in credit sale already has exactly three lines.
    while (lines.size() < 3)
        lines << QString();
    return lines;
}

ReportData receiptData(const Sale& posted, const ShopInfo& shop, const QStringList& footerLines)
{
    ReportData data;
    QList<QVariantMap> lines;
    for (const SaleLine& line : posted.lines) {
        // Each row takes SatisNo from the header, not from the line; the quantities and amounts go
        // in through QVariant::fromValue with their own type.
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
    // The footer set always has Alan1 to Alan10. Entries past the given lines are empty strings,
    // and lines past the tenth are dropped.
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
    // A failure is known by a non-empty text. A missing shop row is not a failure and prints with
    // a default ShopInfo.
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // The customer's name as the sale recorded it on its lines.
    const QString customer = posted.lines.isEmpty() ? QString() : posted.lines.first().MusteriAdi;
    // The payment type is recovered by comparing SatisTipi with each type's text; anything
    // unmatched prints as Nakit.
    PaymentType type = PaymentType::Nakit;
    if (posted.header.SatisTipi == paymentTypeText(PaymentType::Kart))
        type = PaymentType::Kart;
    else if (posted.header.SatisTipi == paymentTypeText(PaymentType::Veresiye))
        type = PaymentType::Veresiye;
    *data = receiptData(posted, shop.value_or(ShopInfo()), receiptFooterLines(session, type, customer));
    return true;
}

namespace {

// Only a file of the working folder: the setting must not lead the program elsewhere.
bool inWorkingFolder(const QString& templateName, QString* problem)
{
    // A name passes only when it is its own file name, with no folder part: "fis.sablon" passes
    // and "sub/fis.sablon" fails. ".." is refused separately because its fileName() is itself.
    if (QFileInfo(templateName).fileName() == templateName && templateName != QLatin1String(".."))
        return true;
    *problem =
        QStringLiteral("Fiş tasarımı \"%1\" çalışma klasöründe bir dosya adı değil.").arg(quotedPath(templateName));
    return false;
}

// what: how the refusal names the template ("\"fis.sablon\" fiş tasarımı"). The work a layout may do grows with the
// sale's lines: a template whose work grows faster fails the long sale, one whose work lies in its fixed part (a
// long title) the sale of one line. Its pictures are decoded first (prepare), so that the check sees each one's
// verdict and the till finds them ready.
bool laysOutOverSample(const ReportTemplate& report, const QString& what, QString* error,
                       const ReportPicturesPrepare& prepare)
{
    // Laid out once more only when pictures were missing: then with each one's verdict.
    for (int pass = 0; pass < 2; ++pass) {
        QList<ReportPictureWanted> wanted;
        QString problem;
        int failedAt = 0;
        {
            ReportPicturesMissed missed;
            // The long sale is tried first, then the one-line sale. The first failure stops the
            // loop, and failedAt keeps its line count, 100 or 1.
            for (const int lines : {receiptCheckLines, 1}) {
                if (!checkReportLayout(report, receiptSampleData(lines), &problem)) {
                    failedAt = lines;
                    break;
                }
            }
            wanted = missed.wanted();
        }
        // Pictures are fetched only on the first pass; on the second the layout result stands. If
        // readying fails, the check fails with the picture fault rather than a layout fault.
        if (pass == 0 && !wanted.isEmpty()) {
            QString failed;
            if (readyReportPictures(wanted, &failed, prepare))
                continue;
            if (error)
                *error = QStringLiteral("%1 kullanılamadı: %2").arg(what, failed);
            return false;
        }
        // failedAt stays 0 only when both layouts succeeded.
        if (failedAt == 0)
            return true;
        if (error) {
            // A full stop is added so the problem ends the sentence, e.g. "<what> 100 satırlık
            // örnek bir satışla yerleştirilemedi: <problem>."
            if (!problem.endsWith(QLatin1Char('.')))
                problem += QLatin1Char('.');
            *error = QStringLiteral("%1 %2 satırlık örnek bir satışla yerleştirilemedi: %3")
                         .arg(what, QString::number(failedAt), problem);
        }
        return false;
    }
    return true;
}

} // namespace

bool checkReceiptTemplate(const QString& templateName, QString* error, const ReportPicturesPrepare& prepare)
{
    QString problem;
    ReportTemplate loaded;
    // The three checks run in order and stop at the first failure, so problem holds only that
    // fault. The layout is tried only on a template that passed the folder rule and loaded.
    if (inWorkingFolder(templateName, &problem) && loadReportTemplate(templateName, &loaded, &problem) &&
        laysOutOverSample(loaded, QStringLiteral("\"%1\" fiş tasarımı").arg(quotedPath(templateName)), &problem,
                          prepare))
        return true;
    if (error)
        *error = problem;
    return false;
}

bool checkReceiptLayout(const ReportTemplate& report, QString* error, const ReportPicturesPrepare& prepare)
{
    // A template in memory skips the folder and file rules; checkReportTemplate vets it before the
    // same layout check a file gets.
    return checkReportTemplate(report, error) &&
           laysOutOverSample(report, QStringLiteral("Fiş tasarımı"), error, prepare);
}

void warmReceiptPictures()
{
    QStringList warmed;
    // Payment types naming the same template load it once. An empty name uses the one in force,
    // and a name refused by the folder rule or failing to load is skipped without a message.
    for (const PaymentType type : {PaymentType::Nakit, PaymentType::Kart, PaymentType::Veresiye}) {
        const QString name = ReceiptSettings::read(type).templateName;
        if (warmed.contains(name))
            continue;
        warmed.append(name);
        QString problem;
        ReportTemplate loaded;
        if (name.trimmed().isEmpty())
            loaded = receiptTemplateInForce().current();
        else if (!inWorkingFolder(name, &problem) || !loadReportTemplate(name, &loaded, &problem))
            continue;
        // Pictures are decoded for both sample sizes the check lays out, one line and
        // receiptCheckLines.
        prepareReportPicturesBeside(loaded, {receiptSampleData(1), receiptSampleData(receiptCheckLines)});
    }
}

ReportTemplate receiptTemplate(const QString& templateName, QString* warning)
{
    ReportTemplateInForce& inForce = receiptTemplateInForce();
    // No file named: the receipt in force prints, as the template editor may have left it.
    if (templateName.trimmed().isEmpty())
        return inForce.current();
    QString problem;
    if (!inWorkingFolder(templateName, &problem)) {
        if (warning)
            *warning = problem + QStringLiteral(" Hazır fiş tasarımı kullanılacak.");
        // A refused name resets what is in force, so the built-in template replaces any file
        // loaded earlier.
        inForce.reset();
        return inForce.current();
    }
    QString error;
    // The warning is set only when a pointer was given; either way current() is returned.
    if (!inForce.loadFile(templateName, &error) && warning)
        *warning = error; // it already says that the built-in receipt stands in
    return inForce.current();
}

ReportTemplateInForce& receiptTemplateInForce()
{
    // A function-local static, built from receiptReport on the first call and shared by every
    // later call in the run.
    static ReportTemplateInForce receipt(receiptReport);
    return receipt;
}

ReportData receiptSampleData(int lineCount)
{
    Sale sale;
    sale.header.SatisNo = 1;
    sale.header.SatisTarihi = QDate::currentDate();
    sale.header.SatisTipi = paymentTypeText(PaymentType::Nakit);
    // Two kinds of line in turn: a whole quantity and a weighed one.
    for (int i = 1; i <= lineCount; ++i) {
        // Odd lines are whole (2 × 12.50 = 25) and even lines weighed (0.75 × 40 = 30). Example:
        // three lines total 25 + 30 + 25 = 80.
        const bool whole = i % 2 == 1;
        SaleLine l;
        l.SatisNo = 1;
        // Past the editor's two, a name as long as a product's may be and without a blank, so the check is no
        // kinder than a real sale.
        l.UrunAdi = i <= 2 ? QStringLiteral("ÖRNEK ÜRÜN %1").arg(i)
                           : QStringLiteral("ÖRNEKÜRÜN%1").arg(i).leftJustified(50, QLatin1Char('W'));
        l.BirimAdedi = Currency::fromDecimalText(whole ? QStringLiteral("2") : QStringLiteral("0.75"));
        l.BirimSatisFiyati = Currency::fromDecimalText(whole ? QStringLiteral("12.50") : QStringLiteral("40"));
        l.UrunSatisTutari = Currency::fromUnits(whole ? 25 : 30);
        sale.header.ToplamTutar += l.UrunSatisTutari;
        sale.lines.append(l);
    }
    ShopInfo shop;
    shop.UreticiAdi = QStringLiteral("MAĞAZA ADI");
    shop.Adres = QStringLiteral("Mağaza adresi");
    shop.Notlar = QStringLiteral("Bizi tercih ettiğiniz için teşekkür ederiz.");
    return receiptData(sale, shop, receiptFooterLines(Session{}, PaymentType::Nakit, QString()));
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
    // Only the credit text spans two lines, with the customer's name above the payment type.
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
