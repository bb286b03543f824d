/*
 * Runs the cashier's sale over the stored cart: adding products by barcode, name, number or
 * quick-sale button, changing and deleting lines, the discount, the quantity multiplier, the price
 * mode, the customer, and finally posting. Beside the cart store it keeps a cached total, the
 * discount and its text, the multiplier text and two mode flags. A single add adjusts the total in
 * place; other cart changes go through cartMoved, which re-reads it. Both then emit cartChanged
 * and call totalMoved, which sends the total text to listeners and to an attached display. Values
 * are checked before anything is written, so refused input leaves the cart as it was.
 */
#include "sale/logic/CashierSale.h"

#include "data/CatalogueListStore.h"
#include "data/CustomerStore.h"
#include "data/Database.h"
#include "platform/AmountBounds.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"

#include <QDateTime>

namespace karven {

namespace {

// Refusal texts for the cashier; NoPositiveWeight takes the scale's text in %1.
const QString BadMultiplier = QStringLiteral("Çarpan sıfırdan büyük bir sayı olmalıdır (örnek: 2 veya 1,5).");
const QString NoWeight = QStringLiteral("Terazi ağırlık vermiyor. Ürünü teraziye koyunuz; ağırlık görünmüyorsa "
                                        "terazinin bağlantısını kontrol ediniz.");
const QString NoPositiveWeight =
    QStringLiteral("Teraziden okunan ağırlık \"%1\" sıfırdan büyük değil. Ürünü terazide yeniden tartınız.");
const QString NegativePrice = QStringLiteral("Ürünün satış fiyatı sıfırdan küçük olamaz.");
const QString NoCustomer = QStringLiteral("Lütfen Önce Müşteriyi Seçiniz.");
const QString SharedCustomerName = QStringLiteral("Bu adla birden fazla müşteri kayıtlı. Lütfen müşteriyi \"Cari "
                                                  "Listesi\"nden seçiniz.");
const QString DiscountTakenOff =
    QStringLiteral("İndirim yeni toplam tutardan büyük olduğu için kaldırıldı. Gerekirse indirimi yeniden giriniz.");

// The multiplier captions of the three sets, in button order.
const int FirstOfSet[CashierSale::MultiplierSetCount] = {2, 10, 18};

} // namespace

CashierSale::CashierSale(const QSqlDatabase& db, const Session& session, QObject* parent)
    : QObject(parent), m_db(db), m_session(session), m_cart(db)
{
    // The cached total starts from the stored cart, which may already hold lines.
    m_total = m_cart.total();
}

QList<CartLine> CashierSale::lines(QString* error) const
{
    return m_cart.lines(error);
}

int CashierSale::lineCount() const
{
    return m_cart.lineCount();
}

Currency CashierSale::chargedTotal() const
{
    // The discount is taken off rounded to kuruş, the same rounded value that discountError checks
    // against the total.
    return m_total - m_discount.roundedToKurus();
}

QString CashierSale::totalText() const
{
    // The label shows the discounted total only once a discount is set; every add, cart move or
    // clear turns this off again.
    return moneyText(m_labelShowsDiscount ? chargedTotal() : m_total);
}

SaleResult CashierSale::recount()
{
    // Windows that write the cart themselves (parking, free price) end with a recount: grids re-read it too.
    return cartMoved();
}

SaleResult CashierSale::cartMoved()
{
    // The total is re-read from the store rather than adjusted, since deletes, edits and repricing
    // can change any line.
    m_total = m_cart.total();
    m_labelShowsDiscount = false;
    SaleResult result = SaleResult::success();
    // For example, a 50 discount on a cart cut from 80 to 30 fails the check. The discount and its
    // text are cleared, and the result, still ok, carries DiscountTakenOff for the caller to show.
    if (!SaleStore::discountError(m_discount.roundedToKurus(), m_total).isEmpty()) {
        // A discount may never be more than what is bought: it goes, and the box with it.
        m_discountText.clear();
        m_discount = Currency();
        emit discountTextChanged(m_discountText);
        result.message = DiscountTakenOff;
    }
    emit cartChanged();
    totalMoved();
    return result;
}

SaleResult CashierSale::checkNotEmpty() const
{
    return isEmpty() ? SaleResult::refused(SaleStore::emptyCartText()) : SaleResult::success();
}

SaleResult CashierSale::checkPayment(PaymentType type) const
{
    const SaleResult lines = checkNotEmpty();
    if (!lines.ok)
        return lines;
    // Veresiye needs a chosen customer number; other payment types need only a cart that is not
    // empty.
    if (type == PaymentType::Veresiye && m_customerNo <= 0)
        return SaleResult::refused(NoCustomer);
    return SaleResult::success();
}

void CashierSale::totalMoved()
{
    const QString text = totalText();
    emit totalChanged(text);
    // Without an attached display only the signal goes out.
    if (m_display) {
        m_display->showSaleTotal(text);
        m_display->refreshCart();
    }
}

// --- Adding ------------------------------------------------------------------------------------

AddResult CashierSale::addByBarcode(const QString& typed, const ScaleReading& scale)
{
    // Blanks around a barcode are none of it, as the import drops them; those inside stay.
    const QString barcode = typed.trimmed();
    if (barcode.isEmpty())
        return {};
    QString error;
    const std::optional<Product> product = ProductStore(m_db).byBarcode(barcode, &error);
    // In price-check mode a found barcode is not added: the mode switches off and the product
    // comes back as PriceCheck, priced for the current price mode. A barcode that is not found
    // still goes to addFound and leaves the mode on.
    if (product && m_priceCheckMode) {
        // The price check shows one product and then ends; the cart is not touched.
        setPriceCheckMode(false);
        AddResult result;
        result.outcome = AddResult::Outcome::PriceCheck;
        result.product = product;
        result.price = priceFor(*product, m_priceMode);
        return result;
    }
    return addFound(product, error, scale);
}

AddResult CashierSale::addByName(const QString& name, const ScaleReading& scale)
{
    if (name.isEmpty())
        return {};
    QString error;
    const std::optional<Product> product = ProductStore(m_db).byName(name, &error);
    return addFound(product, error, scale);
}

AddResult CashierSale::addProduct(qint64 urunNo, const ScaleReading& scale)
{
    QString error;
    const std::optional<Product> product = ProductStore(m_db).byId(urunNo, &error);
    return addFound(product, error, scale);
}

AddResult CashierSale::addByButton(int buttonNo, const ScaleReading& scale)
{
    QString error;
    const std::optional<Product> product = ProductStore(m_db).byButton(buttonNo, &error);
    // No product and no lookup error means the button holds nothing. EmptyButton lets the screen
    // offer to put a product on it instead of beeping not-found.
    if (!product && error.isEmpty()) {
        AddResult result;
        result.ok = false;
        result.outcome = AddResult::Outcome::EmptyButton;
        return result;
    }
    return addFound(product, error, scale);
}

AddResult CashierSale::addFound(const std::optional<Product>& product, const QString& lookupError,
                                const ScaleReading& scale)
{
    AddResult result;
    result.ok = false;
    // A lookup failure is refused without a beep; a missing product beeps with the not-found text.
    if (!lookupError.isEmpty()) {
        result.outcome = AddResult::Outcome::Refused;
        result.message = lookupError;
        return result;
    }
    if (!product) {
        result.outcome = AddResult::Outcome::NotFound;
        result.message = notFoundText();
        result.beep = true;
        return result;
    }

    // Every value is checked before the line is written, so a bad one leaves no half line behind.
    const bool weighed = product->GrupAdi == WeighedGoodsGroup && scale.active;
    QString error;
    std::optional<Currency> quantity =
        weighed ? weighedQuantity(scale.gramaj, &error) : parseMultiplier(m_multiplierText, &error);
    const Currency price = priceFor(*product, m_priceMode);
    // When both quantity and price fail, the quantity's message is kept, since the price error is
    // set only when a quantity was read.
    if (quantity && price.isNegative())
        error = NegativePrice;
    if (!quantity || price.isNegative()) {
        result.outcome = AddResult::Outcome::Refused;
        result.message = error;
        result.beep = true;
        return result;
    }

    CartLine line;
    // The line carries the next sale number the store reports, as a provisional receipt number.
    line.SatisNo = provisionalReceiptNumber();
    line.UrunNo = product->UrunNo;
    line.UrunAdi = product->UrunAdi;
    line.UrunAciklamasi = QDateTime::currentDateTime();
    line.BirimAdedi = *quantity;
    line.BirimSatisFiyati = price;
    if (!m_cart.add(line, &error)) {
        result.outcome = AddResult::Outcome::Refused;
        result.message = error;
        return result;
    }

    // An emptied multiplier box stays empty: every line is then one piece.
    if (!m_multiplierText.isEmpty())
        setMultiplierText(QStringLiteral("1"));
    // The total grows by the new line's amount instead of re-reading the cart. The discount is not
    // rechecked, since a quantity above zero at a price not below zero cannot lower the total.
    m_total += line.UrunSatisTutari;
    m_labelShowsDiscount = false;
    emit cartChanged();
    totalMoved();

    result.ok = true;
    result.outcome = AddResult::Outcome::Added;
    result.line = line;
    result.product = product;
    return result;
}

qint64 CashierSale::provisionalReceiptNumber() const
{
    const qint64 next = SaleStore(m_db).nextSaleNumber();
    // A store answer of 0 or below becomes 1.
    return next > 0 ? next : 1;
}

// --- Lines -------------------------------------------------------------------------------------

SaleResult CashierSale::deleteLine(qint64 urunSatisNo)
{
    // An empty cart gets the store's empty-cart text before any delete is tried.
    const SaleResult lines = checkNotEmpty();
    if (!lines.ok)
        return lines;
    QString error;
    if (!m_cart.remove(urunSatisNo, &error))
        return SaleResult::refused(error);
    return cartMoved();
}

SaleResult CashierSale::changeLine(qint64 urunSatisNo, Currency quantity, Currency unitPrice)
{
    // Both values are checked before the line is read.
    if (quantity <= Currency())
        return SaleResult::refused(QStringLiteral("Miktar sıfırdan büyük olmalıdır."));
    if (unitPrice.isNegative())
        return SaleResult::refused(QStringLiteral("Fiyat sıfırdan küçük olamaz."));
    QString error;
    std::optional<CartLine> line = m_cart.line(urunSatisNo, &error);
    // With no line and no error, an empty cart gets the empty-cart refusal; in a non-empty cart
    // the result is success with nothing changed.
    if (!line)
        return error.isEmpty() ? checkNotEmpty() : SaleResult::refused(error);
    line->BirimAdedi = quantity;
    line->BirimSatisFiyati = unitPrice;
    if (!m_cart.update(*line, &error))
        return SaleResult::refused(error);
    return cartMoved();
}

SaleResult CashierSale::setLineValue(qint64 urunSatisNo, AmountKind kind, Currency value)
{
    QString error;
    const std::optional<CartLine> line = m_cart.line(urunSatisNo, &error);
    if (!line)
        return error.isEmpty() ? checkNotEmpty() : SaleResult::refused(error);
    // Only the keyed value changes and the other comes from the stored line; a price of 7,50 keyed
    // on 3 pieces at 5,00 calls changeLine(no, 3, 7,50).
    return kind == AmountKind::Quantity ? changeLine(urunSatisNo, value, line->BirimSatisFiyati)
                                        : changeLine(urunSatisNo, line->BirimAdedi, value);
}

SaleResult CashierSale::clear()
{
    QString error;
    // The customer, discount and multiplier are reset even when the store's clear fails; the total
    // is then re-read to match what remains.
    const bool cleared = m_cart.clear(&error);
    clearCustomer();
    m_total = cleared ? Currency() : m_cart.total();
    m_labelShowsDiscount = false;
    m_discountText.clear();
    m_discount = Currency();
    emit discountTextChanged(m_discountText);
    setMultiplierText(QStringLiteral("1"));
    emit cartChanged();
    totalMoved();
    return cleared ? SaleResult::success() : SaleResult::refused(error);
}

// --- Discount ----------------------------------------------------------------------------------

SaleResult CashierSale::checkDiscountText(const QString& text, Currency total, Currency* value)
{
    Currency discount;
    // Blank text means no discount, and zero still goes through discountError.
    if (!text.trimmed().isEmpty()) {
        const std::optional<Currency> parsed = parseAmount(text);
        if (!parsed)
            return SaleResult::refused(QStringLiteral("İndirim geçerli bir tutar değil."));
        discount = *parsed;
    }
    // The rounded value is checked, but the unrounded one is returned and stored; chargedTotal
    // rounds it again.
    const QString error = SaleStore::discountError(discount.roundedToKurus(), total);
    if (!error.isEmpty())
        return SaleResult::refused(error);
    if (value)
        *value = discount;
    return SaleResult::success();
}

SaleResult CashierSale::setDiscountText(const QString& text)
{
    Currency value;
    const SaleResult check = checkDiscountText(text, m_total, &value);
    if (!check.ok)
        return check;
    // discountTextChanged goes out only for new text, but the total is always sent again because
    // the label now shows the discounted total.
    const bool changed = text != m_discountText;
    m_discountText = text;
    m_discount = value;
    m_labelShowsDiscount = true;
    if (changed)
        emit discountTextChanged(m_discountText);
    totalMoved();
    return check;
}

// --- Multiplier --------------------------------------------------------------------------------

void CashierSale::setMultiplierText(const QString& text)
{
    // Equal text sends no signal, so resetting to "1" after each add stays quiet once the box
    // already reads 1.
    if (text == m_multiplierText)
        return;
    m_multiplierText = text;
    emit multiplierTextChanged(text);
}

void CashierSale::applyMultiplierCaption(const QString& caption)
{
    QString text = caption;
    // Caption "12x" becomes "12"; an upper-case X goes too.
    text.remove(QLatin1Char('x'), Qt::CaseInsensitive);
    setMultiplierText(text);
}

void CashierSale::nextMultiplierSet()
{
    // Sets run from 1 to MultiplierSetCount and wrap: the last set gives count % count + 1 = 1.
    m_multiplierSet = m_multiplierSet % MultiplierSetCount + 1;
    emit multiplierSetChanged(m_multiplierSet);
}

QStringList CashierSale::multiplierCaptions(int set)
{
    QStringList captions;
    if (set < 1 || set > MultiplierSetCount)
        return captions;
    // Set 2 starts at 10, giving "10x", "11x" and so on, one per button; an out-of-range set gives
    // an empty list.
    for (int i = 0; i < MultiplierButtonCount; ++i)
        captions << QStringLiteral("%1x").arg(FirstOfSet[set - 1] + i);
    return captions;
}

std::optional<Currency> CashierSale::parseMultiplier(const QString& text, QString* error)
{
    // An empty box means one piece.
    if (text.trimmed().isEmpty())
        return Currency::fromUnits(1);
    // A point is refused rather than read as thousands: "1.5" typed for one and a half must not sell 15.
    bool tooLarge = false;
    const std::optional<Currency> value = text.contains(QLatin1Char('.')) ? std::nullopt : parseAmount(text, &tooLarge);
    // Zero and negative entries are refused too; the too-large text is used only when parseAmount
    // flagged the entry.
    if (!value || *value <= Currency()) {
        if (error)
            *error = tooLarge ? bounds::quantityTooLargeText() : BadMultiplier;
        return std::nullopt;
    }
    return value;
}

std::optional<Currency> CashierSale::weighedQuantity(const QString& gramaj, QString* error)
{
    // No weight on show is never a quantity of 1: the cashier is told the scale gives none.
    const ScaleWeight weight = ScaleReader::weightFromGramaj(gramaj);
    QString refusal;
    // The reader's own error is preferred; the generic no-weight text is used only when it gives
    // none.
    if (!weight.quantity)
        refusal = weight.error.isEmpty() ? NoWeight : weight.error;
    else if (*weight.quantity <= Currency())
        refusal = NoPositiveWeight.arg(quotedPiece(gramaj));
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return std::nullopt;
    }
    return weight.quantity;
}

// --- Price mode --------------------------------------------------------------------------------

Currency CashierSale::priceFor(const Product& product, bool secondPrice)
{
    // Products taken in without a second price sell at their first price in the second mode.
    if (secondPrice && !product.BirimSatisFiyati2.isZero())
        return product.BirimSatisFiyati2;
    return product.BirimSatisFiyati;
}

SaleResult CashierSale::setPriceMode(bool secondPrice)
{
    QString error;
    // Every cart line is repriced inside Database::transaction; any read or update failure returns
    // false with its text in failure.
    const bool repriced = Database::transaction(
        m_db,
        [&](QString* failure) {
            const QList<CartLine> cartLines = m_cart.lines(failure);
            if (!failure->isEmpty())
                return false;
            ProductStore products(m_db);
            for (CartLine line : cartLines) {
                // Lines without a positive product number, and products no longer found, keep
                // their price.
                if (line.UrunNo <= 0)
                    continue;
                const std::optional<Product> product = products.byId(line.UrunNo, failure);
                if (!failure->isEmpty())
                    return false;
                if (!product)
                    continue;
                line.BirimSatisFiyati = priceFor(*product, secondPrice);
                if (!m_cart.update(line, failure))
                    return false;
            }
            return true;
        },
        &error);
    if (!repriced)
        return SaleResult::refused(error);
    // The mode is stored and signalled only after repricing succeeded, so a failure leaves it
    // unchanged.
    const bool changed = m_priceMode != secondPrice;
    m_priceMode = secondPrice;
    if (changed)
        emit priceModeChanged(secondPrice);
    // In a non-empty cart the new prices change the total, and cartMoved may drop a discount that
    // no longer fits.
    if (!isEmpty())
        return cartMoved();
    return SaleResult::success();
}

void CashierSale::setPriceCheckMode(bool on)
{
    if (on == m_priceCheckMode)
        return;
    m_priceCheckMode = on;
    emit priceCheckModeChanged(on);
}

// --- Payment type, customer, posting -------------------------------------------------------------

void CashierSale::setPaymentType(PaymentType type)
{
    m_paymentType = type;
}

void CashierSale::customerBoxChanged(const QString& text)
{
    // Any edit that no longer matches the chosen name forgets the customer, so Veresiye is refused
    // until a name is resolved again.
    if (text != m_customerName)
        clearCustomer();
}

CustomerLookup CashierSale::resolveCustomer(const QString& text)
{
    CustomerLookup lookup;
    if (text.isEmpty())
        return lookup;
    // The previous customer is forgotten before the lookup, so every outcome except Found leaves
    // no customer chosen.
    clearCustomer();
    QString error;
    const QList<Customer> named = CustomerStore(m_db).byName(text, &error);
    if (!error.isEmpty()) {
        lookup.outcome = CustomerLookup::Outcome::Unresolved;
        lookup.boxText = text;
        lookup.message = error;
        return lookup;
    }
    if (named.isEmpty()) {
        lookup.outcome = CustomerLookup::Outcome::NotFound;
        return lookup;
    }
    // The shared name stays in the box, but no customer is chosen.
    if (named.size() > 1) {
        // Which of them the cashier means only the customer list can tell, by its number.
        lookup.outcome = CustomerLookup::Outcome::Unresolved;
        lookup.boxText = text;
        lookup.message = SharedCustomerName;
        return lookup;
    }
    setCustomer(named.first().MusteriNo, named.first().AdiSoyadi);
    lookup.outcome = CustomerLookup::Outcome::Found;
    lookup.boxText = named.first().AdiSoyadi;
    return lookup;
}

void CashierSale::setCustomer(qint64 musteriNo, const QString& name)
{
    if (musteriNo == m_customerNo && name == m_customerName)
        return;
    m_customerNo = musteriNo;
    m_customerName = name;
}

SaleResult CashierSale::post(PaymentType type, Sale* posted)
{
    // The payment type is recorded even when the check then refuses the sale.
    setPaymentType(type);
    const SaleResult allowed = checkPayment(type);
    if (!allowed.ok)
        return allowed;

    const Session& session = m_session;
    SaleRequest request;
    request.payment = type;
    request.discount = m_discount;
    // Only Veresiye sales carry the customer number; other payments post with 0.
    request.MusteriNo = type == PaymentType::Veresiye ? m_customerNo : 0;
    request.KullaniciAdi = session.kullaniciAdi;
    request.KullaniciTipi = session.kullaniciTipi;

    QString error;
    if (!SaleStore(m_db).post(request, posted, &error)) {
        // The cart is as it was; its total is shown again in case the failure came from a changed cart.
        recount();
        return SaleResult::refused(QStringLiteral("Satış kaydedilemedi: %1").arg(error));
    }
    // A successful post resets the cart, customer, discount and multiplier through clear.
    clear();
    return SaleResult::success();
}

} // namespace karven
