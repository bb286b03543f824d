#pragma once

#include "data/SaleStore.h"
#include "report/ReportData.h"
#include "report/ReportPages.h"
#include "report/ReportTemplate.h"
#include "report/ui/PrinterSink.h"
#include "sale/logic/ReceiptModes.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace karven {

class CashierSale;

// The answers of the question window TFormDialog.
enum class ReceiptAnswer {
    Evet,  // preview the receipt, then post
    Hayir, // post without a receipt
    Kapat, // cancel: nothing posted, cart, discount and customer kept
};

// Asks "Yazdırmak ister misiniz?". The real one opens TFormDialog (not modal, the opener disabled while it
// is open) and calls answered when a button is pressed; tests answer at once. answered runs exactly once.
class ReceiptAsker
{
public:
    virtual ~ReceiptAsker() = default;
    virtual void ask(const ReceiptQuestionText& text, QWidget* opener, std::function<void(ReceiptAnswer)> answered) = 0;
};

// Where a laid-out receipt goes. The real one prints through the printer sink and previews in the modal report
// preview; tests record the preview instead of blocking on it.
class ReceiptOutput
{
public:
    virtual ~ReceiptOutput() = default;
    // Hands the receipt to the print service; its answer comes later.
    virtual std::shared_ptr<PendingPrint> print(const ReportPages& pages, const QString& printer);
    virtual bool preview(const ReportPages& pages, const QString& printer, QWidget* parent, QString* error);
};

// News of a posted sale that comes after its payment: its receipt template was refused and the built-in one stood in,
// its receipt was not printed, and why. The till shows it where it does not take the keyboard (a scanner types at any
// moment, the next customer's scan too). Called on the window's thread, at once or when the print service answers.
using SaleNews = std::function<void(const QString& text)>;

// One payment of the sale screen: NakitSatisClick, KartliSatisClick and veresiyeSatisGizliClick call
// SalePayment::pay. Empty-cart test (cash and card), receipt mode of the payment type, the question when
// the mode asks, posting, then the receipt from the posted sale. Messages go through the prompt, but what is heard
// once the sale is posted (a template refused, a receipt that failed) is news of a sale already paid: it goes to
// news, a failed receipt naming the sale, and the sale stays posted. The till never
// waits on the print service: the payment is over once the sale is posted and its receipt handed over, and what the
// service answered is told when it is known.
class SalePayment
{
public:
    enum class Result {
        Refused,   // empty cart, or posting failed: message shown, nothing written
        Cancelled, // "KAPAT"
        Posted,    // the sale is recorded (the receipt may still have failed: receiptError)
    };
    struct Outcome
    {
        Result result = Result::Refused;
        std::optional<Sale> sale; // Posted
        bool printed = false;     // the print service took the receipt, when it answered at once
        bool previewed = false;
        QString message;      // the message shown for Refused
        QString receiptError; // a receipt that could not be printed or previewed (told as news as well)
        // The receipt's job: the print service's answer comes beside the till, and a job it does not take (or does
        // not answer for in time) is told as news then.
        std::shared_ptr<PendingPrint> receipt;
    };

    // Runs the payment. finished (optional) is called exactly once when the payment is over: at once, or
    // after the question window is answered. Returns true when it finished at once. Without news (a caller with no
    // till to show it on) a receipt that failed is told through the prompt.
    static bool pay(CashierSale& sale, PaymentType type, QWidget* opener = nullptr,
                    std::function<void(const Outcome&)> finished = {}, SaleNews news = {});

    // Test hooks: nullptr puts the real ones back (TFormDialog, printer sink and ReportPreview).
    static void setAsker(ReceiptAsker* asker);
    static void setOutput(ReceiptOutput* output);
    static ReceiptAsker& asker();
    static ReceiptOutput& output();
};

} // namespace karven
