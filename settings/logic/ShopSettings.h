#pragma once

#include "data/SaleStore.h"
#include "report/ReportPictures.h"
#include "sale/logic/ReceiptModes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven {

// What the settings window keeps: the shop data of the receipts and reports, the receipt mode of each
// payment type, the receipt printer and template and the label printer. Each save says only what it did.
namespace shopsettings {

struct Result
{
    bool ok = false;
    QString message; // what the user is told
};

// The six shop data the window shows, top to bottom.
struct ShopData
{
    QString UreticiAdi;      // "Mağaza Adı"
    QString KisiAdi;         // "Kişi Adı"
    QString TelefonNumarasi; // "Telefon No"
    QString Adres;           // "Adres"
    QString EpostaAdresi;    // "E-Posta"
    QString InternetAdresi;  // "Web Site"
};

std::optional<ShopData> readShopData(const QSqlDatabase& db, QString* error = nullptr);
// Writes the six into the shop row as typed, empty texts included; the row's other fields stay. A text
// longer than its field is refused with a message naming it, and nothing is written.
Result saveShopData(const QSqlDatabase& db, const ShopData& data);

// The four choices of a payment type's group, in the window's order ("1" to "4").
QString receiptModeCaption(ReceiptMode mode);
QString receiptModeGroupTitle(PaymentType type); // "NAKİT SATIŞ FİŞİ", ...
Result saveReceiptMode(PaymentType type, ReceiptMode mode);

// "FİŞ AYARI" and "BARKOD AYARI": an empty choice keeps what is stored. A template file that a receipt could not
// use is refused with the loader's message, and nothing is stored. The template's pictures are decoded first, by
// prepare (see ReportPicturesPrepare).
Result saveReceiptPrinting(const QString& printer, const QString& templateName,
                           const ReportPicturesPrepare& prepare = {});
Result saveLabelPrinter(const QString& printer);

// The entry equal to a stored name, letter case aside: by Turkish rules ("YAZICISI" is "Yazıcısı") or by
// the usual ones ("FIS.SABLON" is "fis.sablon"); -1 when there is none.
int entryOf(const QStringList& entries, const QString& stored);

} // namespace shopsettings

} // namespace karven
