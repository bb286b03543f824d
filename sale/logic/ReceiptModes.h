#pragma once

#include "data/SaleStore.h"
#include "data/ShopStore.h"
#include "platform/Settings.h"
#include "report/ReportData.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplate.h"
#include "report/ReportTemplateFile.h"
#include "users/logic/Session.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace karven {

// What a payment does about the receipt.
enum class ReceiptMode {
    Print,   // "1": print at once on FisYazicisi
    Preview, // "2": preview, the cashier may print from there
    Ask,     // "3", any other text, empty or absent: the question window
    None,    // "4": no receipt
};

ReceiptMode receiptModeFromText(const QString& text);
// The stored text of a mode: "1" to "4".
QString receiptModeCode(ReceiptMode mode);
// NakitSatisFisi, KrediKartSatisFisi or VeresiyeSatisFisi.
const Setting& receiptModeSetting(PaymentType type);

// The receipt settings of one payment type, read afresh from the program's settings.
struct ReceiptSettings
{
    ReceiptMode mode = ReceiptMode::Ask;
    QString printer;      // FisYazicisi; empty = the system's default printer
    QString templateName; // FisTasarim: a ".sablon" file in the working folder; empty = built-in

    static ReceiptSettings read(PaymentType type);
};

// The receipt's footer lines (TABLO3's Alan1..Alan3): who sold, the payment line and, on credit, the
// customer, moved up when nobody is signed in. Always three entries, unused ones empty.
QStringList receiptFooterLines(const Session& session, PaymentType type, const QString& customerName);

// Everything the receipt template reads, from the POSTED sale (its real SatisNo on every line), the shop
// row and the footer lines kept in memory; discount and paid total as the receipt variables.
ReportData receiptData(const Sale& posted, const ShopInfo& shop, const QStringList& footerLines);
// The same, reading the shop row and the customer's name from the database.
bool receiptData(const QSqlDatabase& db, const Sale& posted, const Session& session, ReportData* data, QString* error);

// The receipt template: the file FisTasarim names in the working folder, or without a name the one in force
// (the built-in one, the file loaded last, or what the template editor left in force). A file that cannot be
// used gives *warning (Turkish) and the built-in template. What it returns stays in force
// (receiptTemplateInForce) until the next receipt.
ReportTemplate receiptTemplate(const QString& templateName, QString* warning = nullptr);
// A template chosen for the receipts is laid out over a made-up sale of this many lines, and of one: one the till
// could not lay out (a fault, or more work than a layout may do) is refused when it is chosen, not at a payment.
inline constexpr int receiptCheckLines = 100;
// The rules receiptTemplate applies to a named file, without putting it in force, and its layout over the made-up
// sale: false and the Turkish fault (without what stands in for it) when a receipt could not use it.
// The template's pictures are decoded first, by prepare (see ReportPicturesPrepare).
bool checkReceiptTemplate(const QString& templateName, QString* error, const ReportPicturesPrepare& prepare = {});
// The same for a template made in memory (the template editor's).
bool checkReceiptLayout(const ReportTemplate& report, QString* error, const ReportPicturesPrepare& prepare = {});
// Has the pictures of the receipt templates the payment types name decoded beside the window, as the program starts:
// the first sale finds them ready.
void warmReceiptPictures();
// The receipt template of the last receipt made in this run, or what the template editor left in force since;
// the built-in one before either.
ReportTemplateInForce& receiptTemplateInForce();

// A made-up cash sale of lineCount lines as receipt data: two for previews in the template editor, receiptCheckLines
// for the check of a chosen template.
ReportData receiptSampleData(int lineCount = 2);

// Texts of the question window "Yazdırmak ister misiniz?".
struct ReceiptQuestionText
{
    QString paymentLine;  // Label1: "Ödeme Türü : NAKİT " / "Ödeme Türü : KART " / customer + "VERESİYE "
    QString totalLine;    // Label3: "Toplam Tutar : " + the total shown on the sale screen
    QString discountLine; // Label4: "İndirim : " + money text of the discount, or "0 TL"

    static ReceiptQuestionText make(PaymentType type, const QString& customerName, const QString& totalText,
                                    const QString& discountText);
};

} // namespace karven
