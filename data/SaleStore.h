#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

enum class PaymentType { Nakit, Kart, Veresiye };

// "NAKIT", "KART", "VERESIYE": the text stored in Satislar.SatisTipi.
QString paymentTypeText(PaymentType type);

// One row of Satislar, the sale header.
struct SaleHeader
{
    qint64 SatisNo = 0;
    qint64 MusteriNo = 0; // 0 = walk-in sale
    QDate SatisTarihi;    // the day, no time of day
    Currency ToplamTutar; // cart total minus discount
    QString MusteriAdi;
    Currency Kazanc; // the sale's discount (not a profit)
    int Birim = 0;
    std::optional<Currency> AlisFiyati;
    std::optional<Currency> SatisFiyati;
    bool Nakit = false;
    QString SatisSaati;
    QString KullaniciAdi;
    QString KullaniciTipi;
    QString SatisTipi;
};

// One row of SatilanUrunler, a sold line.
struct SaleLine
{
    qint64 UrunSatisNo = 0;
    qint64 SatisNo = 0;
    qint64 UrunNo = 0; // 0 for a free-price line
    QString UrunAdi;
    Currency BirimAdedi;
    Currency UrunSatisTutari; // before the sale's discount
    std::optional<Currency> Kazanc;
    std::optional<Currency> BirimAlisFiyati; // purchase price at the time of sale; empty when unknown
    Currency BirimSatisFiyati;
    QDate SatisTarihi;
    qint64 MusteriNo = 0;
    QString MusteriAdi;
    bool Nakit = false;
    QString barkod;
};

struct Sale
{
    SaleHeader header;
    QList<SaleLine> lines; // in the order they were added to the cart
};

// What the sale screen hands to posting besides the cart itself.
struct SaleRequest
{
    PaymentType payment = PaymentType::Nakit;
    Currency discount;    // as typed; rounded once to 0,01 by posting
    qint64 MusteriNo = 0; // the customer of a credit sale; ignored otherwise
    QString KullaniciAdi; // signed-in user; empty when nobody is signed in
    QString KullaniciTipi;
    QDate SatisTarihi; // invalid = today
};

// What taking goods back does to the stored sale. A credit sale's debt is lowered only for its own customer.
struct ReturnEffect
{
    qint64 SatisNo = 0;
    Currency takenBack;          // what the receipt's total loses: of the charged amount, never below 0
    bool receiptDeleted = false; // its last line went, or the whole receipt was cancelled
    qint64 debtor = 0;           // MusteriNo whose debt falls by takenBack; 0 = no debt changes
};

// Posted sales.
class SaleStore
{
public:
    explicit SaleStore(const QSqlDatabase& db) : m_db(db) {}

    // The rules every posting keeps, with their messages; the till asks them before it posts.
    // A sale needs cart lines (counted, not judged by the total).
    static QString emptyCartText();
    // The discount (already rounded to 0,01) lies between 0 and the total; the message, or the empty text.
    static QString discountError(Currency discount, Currency total);

    // Posts the cart as one sale, all or nothing: the header, one line per cart line with the product's current
    // purchase price, stock lowered by each quantity, a credit customer's debt raised by ToplamTutar, the cart
    // emptied. Refuses an empty cart, a discount below 0 or above the total and a credit sale without an
    // existing customer, with a Turkish message and nothing written. posted receives the sale as stored.
    bool post(const SaleRequest& request, Sale* posted = nullptr, QString* error = nullptr);

    // The sale as stored; nothing, with "Bu fiş artık kayıtlı değil.", when it is gone.
    std::optional<Sale> sale(qint64 satisNo, QString* error = nullptr) const;

    // The number the next sale will most likely get: the provisional receipt number of new cart lines.
    qint64 nextSaleNumber(QString* error = nullptr) const;

    // Whether any sale was posted on day; false and *error set when the read fails.
    bool hasSalesOn(const QDate& day, QString* error = nullptr) const;

    // Σ ToplamTutar of the customer's sales: what the customer spent, after discounts.
    Currency spendingOf(qint64 musteriNo, QString* error = nullptr) const;

    // Taking back one line: its product's stock (when the product still exists) rises by its quantity, the
    // line goes, the receipt's total falls by the line amount but not below 0, and the receipt goes with its
    // last line. The effect as it would be now, or nothing when the line is gone ("Bu satış satırı artık kayıtlı
    // değil.").
    std::optional<ReturnEffect> lineReturnEffect(qint64 urunSatisNo, QString* error = nullptr) const;
    // Takes the line back in one transaction, the effect worked out again inside it; effect receives it.
    bool returnLine(qint64 urunSatisNo, ReturnEffect* effect = nullptr, QString* error = nullptr);

    // Cancelling a receipt: every line taken back as above, the header deleted, the whole total taken back. Nothing
    // when the receipt is gone ("Bu fiş artık kayıtlı değil.").
    std::optional<ReturnEffect> receiptCancelEffect(qint64 satisNo, QString* error = nullptr) const;
    bool cancelReceipt(qint64 satisNo, ReturnEffect* effect = nullptr, QString* error = nullptr);

private:
    // The steps of post(), in its transaction: read the cart and check the discount against its total, find the
    // credit sale's customer, write the header, the lines with the stock they take, and the debt.
    struct Posting;
    bool readCart(Posting& posting, QString* failure) const;
    bool findCreditCustomer(Posting& posting, QString* failure) const;
    bool insertHeader(Posting& posting, QString* failure);
    bool insertLines(const Posting& posting, QString* failure);
    bool raiseDebt(const Posting& posting, QString* failure);

    QSqlDatabase m_db;
};

} // namespace karven
