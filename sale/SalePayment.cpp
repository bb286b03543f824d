#include "sale/SalePayment.h"

#include "platform/Formats.h"
#include "platform/Prompt.h"
#include "report/BuiltinReports.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"
#include "sale/UnitDialog.h"
#include "sale/logic/CashierSale.h"

#include <QPointer>

#include <memory>

namespace karven {

namespace {

ReceiptAsker* installedAsker = nullptr;
ReceiptOutput* installedOutput = nullptr;

enum class Receipt { None, Print, Preview };

// Which sale's receipt failed, by the number it prints as "Fiş No", the time it was paid and the amount charged, so
// that the cashier knows whose receipt it was when the news comes customers later; and why.
QString receiptFailure(const Sale& sale, const QTime& paid, const QString& why)
{
    return QStringLiteral("Fiş No %1, saat %2, tutar %3: Satış kaydedildi, ancak fiş yazdırılamadı. %4")
        .arg(QString::number(sale.header.SatisNo), paid.toString(QStringLiteral("HH:mm")),
             moneyText(sale.header.ToplamTutar), why);
}

void tell(const SaleNews& news, const QString& text, QWidget* opener)
{
    if (news)
        news(text);
    else
        prompt().warning(text, opener);
}

// Lays the receipt out with the template in force. A template the layout refuses for this sale (an expression that
// fails on its figures, more work than the sale allows) is refused like a damaged file: the cashier is told why (as
// news: the sale is paid already), and the built-in receipt prints in its place.
bool layoutReceipt(const ReportTemplate& report, const ReportData& data, ReportPages* pages, const SaleNews& news,
                   QWidget* opener, QString* error)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString refusal;
    if (layoutReport(report, data, now, pages, &refusal))
        return true;
    tell(news,
         QStringLiteral("Fiş şablonu bu satışta kullanılamadı: %1 Yerleşik fiş şablonu kullanılacak.").arg(refusal),
         opener);
    return layoutReport(receiptReport(), data, now, pages, error);
}

// The cashier hears of a receipt the print service did not take once it is known.
void tellReceiptLater(PendingPrint& job, const Sale& sale, const QTime& paid, const SaleNews& news, QWidget* opener)
{
    job.whenKnown(nullptr, [=, till = QPointer<QWidget>(opener)](const PrintAnswer& answer) {
        if (!answer.taken())
            tell(news, receiptFailure(sale, paid, answer.message), till);
    });
}

// Posts the sale, then makes its receipt from what was posted. The sale stays posted whatever the
// receipt does; a receipt that fails is news of the posted sale.
SalePayment::Outcome postAndReceipt(CashierSale& sale, PaymentType type, Receipt receipt,
                                    const ReceiptSettings& settings, QWidget* opener, const SaleNews& news)
{
    SalePayment::Outcome outcome;
    Sale posted;
    const SaleResult result = sale.post(type, &posted);
    if (!result.ok) {
        outcome.message = result.message;
        prompt().warning(result.message, opener);
        return outcome;
    }
    const QTime paid = QTime::currentTime();
    outcome.result = SalePayment::Result::Posted;
    outcome.sale = posted;
    if (receipt == Receipt::None)
        return outcome;

    QString warning;
    const ReportTemplate report = receiptTemplate(settings.templateName, &warning);
    if (!warning.isEmpty())
        tell(news, warning, opener); // the sale is paid: the next customer may be scanned already
    ReportData data;
    QString error;
    ReportPages pages;
    bool done = receiptData(sale.database(), posted, sale.session(), &data, &error) &&
                layoutReceipt(report, data, &pages, news, opener, &error);
    if (done && receipt == Receipt::Print) {
        outcome.receipt = SalePayment::output().print(pages, settings.printer);
        if (const std::optional<PrintAnswer> known = outcome.receipt->answer()) {
            outcome.printed = known->taken();
            done = outcome.printed;
            error = known->message;
        } else {
            tellReceiptLater(*outcome.receipt, posted, paid, news, opener);
        }
    } else if (done) {
        done = SalePayment::output().preview(pages, settings.printer, opener, &error);
        outcome.previewed = done;
    }
    if (!done) {
        outcome.receiptError = receiptFailure(posted, paid, error);
        tell(news, outcome.receiptError, opener);
    }
    return outcome;
}

} // namespace

std::shared_ptr<PendingPrint> ReceiptOutput::print(const ReportPages& pages, const QString& printer)
{
    return printerSink().start(pages, printer);
}

bool ReceiptOutput::preview(const ReportPages& pages, const QString& printer, QWidget* parent, QString*)
{
    ReportPreview::preview(pages, printer, parent);
    return true;
}

void SalePayment::setAsker(ReceiptAsker* asker)
{
    installedAsker = asker;
}

void SalePayment::setOutput(ReceiptOutput* output)
{
    installedOutput = output;
}

ReceiptAsker& SalePayment::asker()
{
    static DialogReceiptAsker dialog;
    return installedAsker ? *installedAsker : dialog;
}

ReceiptOutput& SalePayment::output()
{
    static ReceiptOutput real;
    return installedOutput ? *installedOutput : real;
}

bool SalePayment::pay(CashierSale& sale, PaymentType type, QWidget* opener,
                      std::function<void(const Outcome&)> finished, SaleNews news)
{
    const auto finish = [finished](const Outcome& outcome) {
        if (finished)
            finished(outcome);
    };

    // The empty-cart test counts lines: a cart of zero-priced lines is still a sale.
    const SaleResult allowed = sale.checkPayment(type);
    if (!allowed.ok) {
        Outcome outcome;
        outcome.message = allowed.message;
        prompt().information(outcome.message, opener);
        finish(outcome);
        return true;
    }

    sale.setPaymentType(type);
    const ReceiptSettings settings = ReceiptSettings::read(type);
    switch (settings.mode) {
    case ReceiptMode::Print:
        finish(postAndReceipt(sale, type, Receipt::Print, settings, opener, news));
        return true;
    case ReceiptMode::Preview:
        finish(postAndReceipt(sale, type, Receipt::Preview, settings, opener, news));
        return true;
    case ReceiptMode::None:
        finish(postAndReceipt(sale, type, Receipt::None, settings, opener, news));
        return true;
    case ReceiptMode::Ask:
        break;
    }

    const ReceiptQuestionText text =
        ReceiptQuestionText::make(type, sale.customerName(), moneyText(sale.chargedTotal()), sale.discountText());
    auto done = std::make_shared<bool>(false);
    QPointer<CashierSale> guardedSale(&sale);
    QPointer<QWidget> guardedOpener(opener);
    asker().ask(text, opener, [=](ReceiptAnswer answer) {
        *done = true;
        if (answer == ReceiptAnswer::Kapat || !guardedSale) {
            Outcome outcome;
            outcome.result = Result::Cancelled;
            finish(outcome);
            return;
        }
        if (answer == ReceiptAnswer::Hayir) {
            finish(postAndReceipt(*guardedSale, type, Receipt::None, settings, guardedOpener, news));
            return;
        }
        // "EVET" reads the printer and the template again: they may have changed while the question waited.
        finish(postAndReceipt(*guardedSale, type, Receipt::Preview, ReceiptSettings::read(type), guardedOpener, news));
    });
    return *done;
}

} // namespace karven
