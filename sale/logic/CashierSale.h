#pragma once

#include "data/CartStore.h"
#include "data/ProductStore.h"
#include "data/SaleStore.h"
#include "platform/Currency.h"
#include "sale/logic/AmountEntry.h"
#include "sale/logic/CustomerDisplayLink.h"
#include "sale/logic/ScaleReader.h"
#include "users/logic/Session.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace karven {

// What a sale-screen operation tells its window: whether it did its work, a Turkish message to show and
// whether the not-found beep goes before it.
struct SaleResult
{
    bool ok = true;
    QString message; // shown as an information box when not empty
    bool beep = false;

    static SaleResult success() { return {}; }
    static SaleResult refused(const QString& message, bool beep = false) { return {false, message, beep}; }
};

// What an attempt to add a line came to.
struct AddResult : SaleResult
{
    enum class Outcome {
        Added,       // a line was appended; line holds it
        NotFound,    // no such product: beep and "Bu Ürün Kayıtlı Değil."
        PriceCheck,  // price-check mode: nothing added, product/price are for the price window
        EmptyButton, // quick-sale button without a product: the window offers to put one on it
        Refused,     // a quantity or price that is not valid: message, nothing added
        Ignored,     // empty input: nothing happens at all
    };
    Outcome outcome = Outcome::Ignored;
    std::optional<CartLine> line;   // Added
    std::optional<Product> product; // Added, PriceCheck
    Currency price;                 // PriceCheck: the price of the active price mode
};

// What the customer box's text names (comboMusteriAdiChange).
struct CustomerLookup
{
    enum class Outcome {
        Empty,      // nothing typed: nothing to do
        Found,      // one customer: the box shows boxText, the name as stored
        NotFound,   // nobody of that name: the box is emptied and takes the focus
        Unresolved, // two or more of that name (or the look-up failed): message says why; the box keeps its text
    };
    Outcome outcome = Outcome::Empty;
    QString boxText;
    QString message;
};

// The cashier's sale in progress, without widgets: the cart (kept in the database, so a crash loses
// nothing), its total, the discount, the multiplier of the next line, the customer of a credit sale, the
// price mode and the price-check mode. The sale screen drives it and shows what its signals report; it
// also writes the total to the customer display while one is handed to it.
class CashierSale : public QObject
{
    Q_OBJECT

public:
    static constexpr int NotFoundBeepHz = 700;
    static constexpr int NotFoundBeepMs = 200;
    static QString notFoundText() { return QStringLiteral("Bu Ürün Kayıtlı Değil."); }
    static constexpr int MultiplierSetCount = 3;
    static constexpr int MultiplierButtonCount = 8;

    // Recounts the total from the cart's lines (a cart left by a crash is kept, with its true total).
    // session is who signed in (it may be filled in later, by the start-up sign-in); posting records it.
    CashierSale(const QSqlDatabase& db, const Session& session, QObject* parent = nullptr);

    const Session& session() const { return m_session; }
    // The customer display to keep up to date; nullptr while the second screen is off.
    void setCustomerDisplay(CustomerDisplayLink* display) { m_display = display; }

    // --- Cart and total -------------------------------------------------------------------------
    QList<CartLine> lines(QString* error = nullptr) const;
    int lineCount() const;
    // The empty-cart test: no lines (counted, not judged by the total).
    bool isEmpty() const { return lineCount() == 0; }
    // satisToplami: the sum of the line amounts.
    Currency total() const { return m_total; }
    // The total minus the discount as it will be charged (discount rounded to 0,01).
    Currency chargedTotal() const;
    // labelToplamTutar and the customer display: the total minus the discount after the discount changed,
    // the plain total after the cart changed (the discount box keeps its text and is charged all the same).
    QString totalText() const;
    // Counts the total again from the lines and reports it (cartChanged, then totalChanged). A discount
    // now above the total is taken off (the result's message says so).
    SaleResult recount();

    // --- The rules the windows ask before they act ------------------------------------------------
    // Lines in the cart; else "Satılacak Ürünler Listesi Boş.".
    SaleResult checkNotEmpty() const;
    // A payment of type may start: lines in the cart, and a customer for a credit sale.
    SaleResult checkPayment(PaymentType type) const;

    // --- Adding a line (the four paths share one line template) ---------------------------------
    // scale is the scale as it stands: goods of the weighed group take its weight as quantity. While a scale
    // is set up they need one (an empty or unreadable reading refuses the line with a message); without a
    // scale they take the multiplier like any other product.
    // Barcode path: blanks at both ends are dropped and what is then empty is ignored; price-check mode returns
    // PriceCheck and switches the mode off.
    AddResult addByBarcode(const QString& barcode, const ScaleReading& scale = {});
    // Product-name path: exact name, Turkish letter case ignored.
    AddResult addByName(const QString& name, const ScaleReading& scale = {});
    // Product-list path: the product chosen in the list.
    AddResult addProduct(qint64 urunNo, const ScaleReading& scale = {});
    // Quick-sale button path: EmptyButton when no product carries the button.
    AddResult addByButton(int buttonNo, const ScaleReading& scale = {});

    // --- Lines ---------------------------------------------------------------------------------
    // "SATIR\r\nSİL": deletes the line; the empty-cart message when the cart has no lines.
    SaleResult deleteLine(qint64 urunSatisNo);
    // Rewrites one line's quantity and unit price, validated as any added line. A discount now above the
    // total is taken off (the result's message says so).
    SaleResult changeLine(qint64 urunSatisNo, Currency quantity, Currency unitPrice);
    // The amount keypad: the line's quantity or unit price, the other one kept.
    SaleResult setLineValue(qint64 urunSatisNo, AmountKind kind, Currency value);
    // "SATIŞ\r\nİPTAL" and the end of every posting: lines deleted, customer cleared, total 0, discount
    // empty, multiplier "1". Price mode, price-check mode, the multiplier set and the payment type stay.
    SaleResult clear();

    // --- Discount (indirim) ----------------------------------------------------------------------
    QString discountText() const { return m_discountText; }
    // The discount as typed (0 when empty); not rounded.
    Currency discount() const { return m_discount; }
    // Takes the discount box's text (amount rule, "." groups thousands, "," decimals). Empty = no discount.
    // A text that is not an amount, below 0 or above the total is refused with a message and changes
    // nothing: the box then shows discountText() again, so what is posted is always what it shows.
    SaleResult setDiscountText(const QString& text);

    // --- Multiplier (Edit2) and its three button sets --------------------------------------------
    QString multiplierText() const { return m_multiplierText; }
    // The box as typed; checked when the next line is added (empty = quantity 1 and stays empty).
    void setMultiplierText(const QString& text);
    // A multiplier button: its caption with every "x" removed (letter case ignored).
    void applyMultiplierCaption(const QString& caption);
    int multiplierSet() const { return m_multiplierSet; } // 1..3
    // "»": the next set, 3 wraps round to 1.
    void nextMultiplierSet();
    // The eight captions of set 1..3, in button order sSpeedButton2, 3, 4, 7, 8, 9, 10, 11.
    static QStringList multiplierCaptions(int set);
    // The quantity a multiplier text gives: empty = 1; a number > 0 with "," as decimal separator;
    // nullopt (with a message) for anything else.
    static std::optional<Currency> parseMultiplier(const QString& text, QString* error = nullptr);
    // The quantity a weighed product takes from a set-up scale: its reading, above 0.
    static std::optional<Currency> weighedQuantity(const QString& gramaj, QString* error = nullptr);

    // --- Price mode (FiyatModu) and price check (FiyatGorAktif) ------------------------------------
    bool priceMode() const { return m_priceMode; } // true = second price BirimSatisFiyati2
    // Switches the mode and reprices the cart's lines in one transaction. Lines whose product is
    // gone (or UrunNo 0) keep their price; a product without a second price uses its first price.
    SaleResult setPriceMode(bool secondPrice);
    // The price a product sells for in a mode.
    static Currency priceFor(const Product& product, bool secondPrice);
    bool priceCheckMode() const { return m_priceCheckMode; }
    void setPriceCheckMode(bool on);

    // --- Payment type and customer ----------------------------------------------------------------
    PaymentType paymentType() const { return m_paymentType; } // NAKIT / KART / VERESIYE boxes
    void setPaymentType(PaymentType type);
    qint64 customerNo() const { return m_customerNo; } // MusteriNo; 0 = none
    QString customerName() const { return m_customerName; }
    void setCustomer(qint64 musteriNo, const QString& name);
    void clearCustomer() { setCustomer(0, {}); }
    // The customer box now shows text, by whatever way it changed: unless it is the customer's own name, the
    // sale has no customer until a name resolves again. The sale is only ever charged to the name on show.
    void customerBoxChanged(const QString& text);
    // Resolves the box's text to a customer, Turkish letter case ignored ("ayşe yılmaz" finds "Ayşe
    // Yılmaz"), and makes it the sale's customer; nobody, or a name two customers share, leaves none.
    CustomerLookup resolveCustomer(const QString& text);

    // --- Posting --------------------------------------------------------------------------------
    // Posts the cart as one sale (all or nothing) with the current discount, customer (credit) and the
    // signed-in user; on success clears the sale. On failure nothing is written, the cart
    // and the discount stay, and the result carries a Turkish message.
    SaleResult post(PaymentType type, Sale* posted = nullptr);

    // The provisional receipt number of a line added now: the newest SatisNo plus one (1 with no sale).
    qint64 provisionalReceiptNumber() const;

    QSqlDatabase database() const { return m_db; }

signals:
    // Total or discount changed: totalText() is what labelToplamTutar shows.
    void totalChanged(const QString& totalText);
    // Lines were added, changed or deleted: grids re-read the cart.
    void cartChanged();
    void multiplierTextChanged(const QString& text);
    void multiplierSetChanged(int set);
    void discountTextChanged(const QString& text);
    void priceModeChanged(bool secondPrice);
    void priceCheckModeChanged(bool on);

private:
    // Checks a discount text without taking it.
    static SaleResult checkDiscountText(const QString& text, Currency total, Currency* value = nullptr);
    AddResult addFound(const std::optional<Product>& product, const QString& lookupError, const ScaleReading& scale);
    // After the cart changed: the total from the lines, the discount checked against it, the grids and the
    // total shown again.
    SaleResult cartMoved();
    void totalMoved();

    QSqlDatabase m_db;
    const Session& m_session;
    CustomerDisplayLink* m_display = nullptr;
    CartStore m_cart;
    Currency m_total;
    QString m_discountText;
    Currency m_discount;
    bool m_labelShowsDiscount = false; // the last change was the discount's, not the cart's
    QString m_multiplierText = QStringLiteral("1");
    int m_multiplierSet = 1;
    bool m_priceMode = false;
    bool m_priceCheckMode = false;
    PaymentType m_paymentType = PaymentType::Nakit;
    qint64 m_customerNo = 0;
    QString m_customerName;
};

} // namespace karven
