/*
 * Drives CashierSale through SaleFixture's database, products, customer and scale helpers,
 * checking the add paths, the multiplier, discount, price mode, customer lookup and posting. Each
 * test builds a cart with scan, weigh or an add method, then reads lines(), total() and the
 * comma-decimal texts, or, after post(), queries stored sales, stock and debt. Posting is checked
 * to be all-or-nothing: a database trigger forced to abort leaves tables, stock, debt and the cart
 * as they were. A successful post empties the cart and resets discount, customer and multiplier.
 * Refused input is checked to change nothing and to carry a message for the cashier.
 */
#include "sale/logic/CashierSale.h"
#include "sale/SaleAnnounce.h"

#include "SaleFixture.h"
#include "support/RecordingCustomerDisplay.h"

#include <QSignalSpy>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

// An empty subclass, so these tests get their own name while using SaleFixture's members.
class CashierSaleTest : public SaleFixture
{
};

} // namespace

TEST_F(CashierSaleTest, WorkedExampleCreditSaleWithDiscount)
{
    // The session's second value lands in the stored header's KullaniciTipi and its first in
    // KullaniciAdi.
    m_session = {QStringLiteral("Mehmet"), QStringLiteral("Kasiyer 2")};
    // The caption "3x" sets the multiplier to 3, so the tea line is 3 × 10 = 30; sugar, added
    // after the multiplier reset to one, brings the total to 30 + 70 = 100.
    m_sale->applyMultiplierCaption(QStringLiteral("3x"));
    ASSERT_EQ(scan(m_tea).outcome, AddResult::Outcome::Added);
    ASSERT_EQ(scan(m_sugar).outcome, AddResult::Outcome::Added);
    EXPECT_EQ(m_sale->total(), money("100"));
    // The discount is typed as text with comma decimals and taken off the total: 100 − 10 = 90.
    ASSERT_TRUE(m_sale->setDiscountText(QStringLiteral("10")).ok);
    EXPECT_EQ(m_sale->totalText(), QStringLiteral("90,00"));
    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);

    Sale posted;
    // post fills the passed Sale with what it wrote, and its SatisNo is used to read the stored
    // copy back.
    const SaleResult result = m_sale->post(PaymentType::Veresiye, &posted);
    ASSERT_TRUE(result.ok) << result.message.toStdString();

    const std::optional<Sale> stored = m_sales.sale(posted.header.SatisNo);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.MusteriNo, m_customer.MusteriNo);
    EXPECT_EQ(stored->header.ToplamTutar, money("90"));
    EXPECT_EQ(stored->header.Kazanc, money("10"));
    EXPECT_EQ(stored->header.SatisTipi, QStringLiteral("VERESIYE"));
    EXPECT_EQ(stored->header.KullaniciTipi, QStringLiteral("Kasiyer 2"));
    EXPECT_EQ(stored->header.KullaniciAdi, QStringLiteral("Mehmet"));
    ASSERT_EQ(stored->lines.size(), 2);
    EXPECT_EQ(stored->lines[0].UrunNo, m_tea.UrunNo);
    EXPECT_EQ(stored->lines[0].BirimAdedi, money("3"));
    EXPECT_EQ(stored->lines[0].UrunSatisTutari, money("30"));
    EXPECT_EQ(stored->lines[0].BirimAlisFiyati, money("5"));
    EXPECT_EQ(stored->lines[1].UrunSatisTutari, money("70"));
    for (const SaleLine& line : stored->lines)
        EXPECT_EQ(line.SatisNo, posted.header.SatisNo);
    // Stock drops by the quantity sold (tea 20 − 3 = 17, sugar 1 − 1 = 0), and the customer's debt
    // rises by the discounted total, 50 + 90 = 140.
    EXPECT_EQ(stockOf(m_tea), money("17"));
    EXPECT_EQ(stockOf(m_sugar), money("0"));
    EXPECT_EQ(debt(), money("140"));

    // The sale screen is ready for the next sale.
    EXPECT_TRUE(m_sale->isEmpty());
    EXPECT_EQ(m_sale->total(), Currency());
    EXPECT_EQ(m_sale->discountText(), QString());
    EXPECT_EQ(m_sale->customerNo(), 0);
    // The multiplier returns to "1" and the total text to "0,00", not to empty strings.
    EXPECT_EQ(m_sale->multiplierText(), QStringLiteral("1"));
    EXPECT_EQ(m_sale->totalText(), QStringLiteral("0,00"));
}

TEST_F(CashierSaleTest, FailureOnSecondLineWritesNothingAndKeepsTheCart)
{
    scan(m_tea);
    scan(m_sugar);
    m_sale->setDiscountText(QStringLiteral("10"));
    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);
    // The trigger lets the first SatilanUrunler row of a sale through and aborts the second, so
    // post fails after part of the sale is written; the checks below show that part was rolled
    // back.
    m_t.exec(QStringLiteral("CREATE TRIGGER second_line BEFORE INSERT ON SatilanUrunler "
                            "WHEN (SELECT COUNT(*) FROM SatilanUrunler WHERE SatisNo = NEW.SatisNo) >= 1 "
                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));

    const SaleResult result = m_sale->post(PaymentType::Veresiye);
    EXPECT_FALSE(result.ok);
    // Only the start of the message is fixed, so startsWith is used.
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Satış kaydedilemedi"))) << result.message.toStdString();
    EXPECT_EQ(count("Satislar"), 0);
    EXPECT_EQ(count("SatilanUrunler"), 0);
    EXPECT_EQ(stockOf(m_tea), money("20"));
    EXPECT_EQ(stockOf(m_sugar), money("1"));
    // Tables, stock and debt keep their starting values (tea 20, sugar 1, debt 50), and the cart
    // keeps its two lines, total 80, discount and customer.
    EXPECT_EQ(debt(), money("50"));
    EXPECT_EQ(m_sale->lineCount(), 2);
    EXPECT_EQ(m_sale->total(), money("80"));
    EXPECT_EQ(m_sale->discountText(), QStringLiteral("10"));
    EXPECT_EQ(m_sale->customerNo(), m_customer.MusteriNo);
}

TEST_F(CashierSaleTest, TheFourPathsAddOneLineEachAtTheActivePrice)
{
    // Records each totalChanged emission; its first argument is the total as comma-decimal text,
    // read once all four adds are done.
    QSignalSpy totals(m_sale.get(), &CashierSale::totalChanged);
    EXPECT_EQ(scan(m_tea).outcome, AddResult::Outcome::Added);
    // The mixed-case text with a lowercase ş still finds sugar, so name lookup ignores case,
    // Turkish letters included.
    EXPECT_EQ(m_sale->addByName(QStringLiteral("şEKER")).outcome, AddResult::Outcome::Added);
    EXPECT_EQ(m_sale->addProduct(m_tea.UrunNo).outcome, AddResult::Outcome::Added);
    // Button 5 holds a product priced 2,50; button 6 holds none and returns EmptyButton without
    // adding a line.
    const AddResult button = m_sale->addByButton(5);
    EXPECT_EQ(button.outcome, AddResult::Outcome::Added);
    EXPECT_EQ(button.line->BirimSatisFiyati, money("2.5"));
    EXPECT_EQ(m_sale->addByButton(6).outcome, AddResult::Outcome::EmptyButton);

    const QList<CartLine> lines = m_sale->lines();
    ASSERT_EQ(lines.size(), 4); // the same product twice is two lines
    EXPECT_EQ(lines[0].UrunNo, m_tea.UrunNo);
    EXPECT_EQ(lines[1].UrunNo, m_sugar.UrunNo);
    EXPECT_EQ(lines[2].UrunNo, m_tea.UrunNo);
    // 10 (tea) + 70 (sugar) + 10 (tea) + 2,50 (button) = 92,50.
    EXPECT_EQ(m_sale->total(), money("92.5"));
    EXPECT_EQ(totals.last().at(0).toString(), QStringLiteral("92,50"));

    // With the second price on, new lines take it; a product without one sells at its first price.
    ASSERT_TRUE(m_sale->setPriceMode(true).ok);
    // Button 5's product has a second price of 3; tea has none, so it still sells at 10.
    EXPECT_EQ(m_sale->addByButton(5).line->BirimSatisFiyati, money("3"));
    EXPECT_EQ(scan(m_tea).line->BirimSatisFiyati, money("10"));
}

TEST_F(CashierSaleTest, ReceiptNumberIsTheNextSaleNumber)
{
    // With no sale posted yet, cart lines carry SatisNo 1, the number the receipt will get.
    EXPECT_EQ(scan(m_tea).line->SatisNo, 1);
    Sale posted;
    ASSERT_TRUE(m_sale->post(PaymentType::Nakit, &posted).ok);
    // After a post, the next cart line takes the posted number plus one.
    EXPECT_EQ(scan(m_tea).line->SatisNo, posted.header.SatisNo + 1);
}

TEST_F(CashierSaleTest, WeighedGoodsTakeTheScaleReading)
{
    // The multiplier 3 is ignored for a weighed product: the quantity is the reading 1,25 and the
    // amount 1,25 × 10 = 12,50.
    m_sale->setMultiplierText(QStringLiteral("3"));
    const AddResult weighed = weigh(m_cheese, QStringLiteral("1.250"));
    ASSERT_EQ(weighed.outcome, AddResult::Outcome::Added);
    EXPECT_EQ(weighed.line->BirimAdedi, money("1.25"));
    EXPECT_EQ(weighed.line->UrunSatisTutari, money("12.5"));
    EXPECT_EQ(m_sale->multiplierText(), QStringLiteral("1")); // the multiplier was not used, yet reset

    // Without a scale a weighed product counts like any other; other goods ignore the reading.
    m_sale->setMultiplierText(QStringLiteral("2"));
    // Multiplier 2 is used when cheese is scanned rather than weighed; tea weighed at 0.750 counts
    // as one piece, the multiplier having reset after the cheese scan.
    EXPECT_EQ(scan(m_cheese).line->BirimAdedi, money("2"));
    EXPECT_EQ(weigh(m_tea, QStringLiteral("0.750")).line->BirimAdedi, money("1"));

    // A reading that is no weight adds nothing.
    const AddResult bad = weigh(m_cheese, QStringLiteral("ST,GS"));
    EXPECT_EQ(bad.outcome, AddResult::Outcome::Refused);
    EXPECT_FALSE(bad.message.isEmpty());
    // The refused reading leaves the three lines added above.
    EXPECT_EQ(m_sale->lineCount(), 3);
}

TEST_F(CashierSaleTest, WhileAScaleIsSetUpAWeighedProductNeedsItsWeight)
{
    struct Case
    {
        const char* gramaj;
        std::optional<qint64> raw; // the quantity in ten-thousandths; none: refused
        const char* message;
    };
    // The accepted cases cover leading spaces, a plus sign, a comma decimal and more than four
    // decimals; the refused ones cover an empty reading, zero or negative weight, text that is no
    // number, and a quantity over the limit.
    const Case cases[] = {
        {"  1.250", 12500, ""},
        {"+ 0,512", 5120, ""},
        {"+01.250", 12500, ""},
        {"0.12345", 1234, ""}, // beyond four decimals: halves to even
        {"0.12355", 1236, ""},
        {"", std::nullopt,
         "Terazi ağırlık vermiyor. Ürünü teraziye koyunuz; ağırlık görünmüyorsa terazinin bağlantısını kontrol "
         "ediniz."},
        {"-0.150", std::nullopt,
         "Teraziden okunan ağırlık \"-0.150\" sıfırdan büyük değil. Ürünü terazide yeniden "
         "tartınız."},
        {" 0.000", std::nullopt,
         "Teraziden okunan ağırlık \" 0.000\" sıfırdan büyük değil. Ürünü terazide yeniden "
         "tartınız."},
        {"ST,GS", std::nullopt, "Teraziden okunan ağırlık \"ST,GS\" bir sayı değil. Ürünü terazide yeniden tartınız."},
        {"123456", std::nullopt, "Miktar en fazla 99.999 olabilir."},
    };
    // The multiplier is set once to 3; every accepted case must still take the reading, not 3.
    m_sale->setMultiplierText(QStringLiteral("3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gramaj);
        const int before = m_sale->lineCount();
        const AddResult result = weigh(m_cheese, QString::fromUtf8(c.gramaj));
        // A raw value means the reading must be accepted with exactly that quantity; otherwise the
        // refusal text must match and no line may be added.
        if (c.raw) {
            ASSERT_EQ(result.outcome, AddResult::Outcome::Added) << result.message.toStdString();
            EXPECT_EQ(result.line->BirimAdedi.raw(), *c.raw);
        } else {
            EXPECT_EQ(result.outcome, AddResult::Outcome::Refused);
            EXPECT_EQ(result.message, QString::fromUtf8(c.message));
            EXPECT_EQ(m_sale->lineCount(), before);
        }
    }
}

TEST_F(CashierSaleTest, EmptiedMultiplierGivesOnePieceAndStaysEmpty)
{
    // An empty multiplier counts as one piece and, unlike "1", stays as it is after each add.
    m_sale->setMultiplierText(QString());
    EXPECT_EQ(scan(m_tea).line->BirimAdedi, money("1"));
    EXPECT_EQ(scan(m_tea).line->BirimAdedi, money("1"));
    EXPECT_EQ(m_sale->multiplierText(), QString());
    // A comma decimal is accepted: 1,5 × 10 = 15.
    m_sale->setMultiplierText(QStringLiteral("1,5"));
    EXPECT_EQ(scan(m_tea).line->UrunSatisTutari, money("15"));
}

TEST_F(CashierSaleTest, UnknownBarcodeBeepsAndShowsTheMessage)
{
    ScopedScriptedPrompt prompts;
    m_sale->setMultiplierText(QStringLiteral("4"));
    const AddResult result = m_sale->addByBarcode(QStringLiteral("999"));
    EXPECT_EQ(result.outcome, AddResult::Outcome::NotFound);
    // addByBarcode only returns the result; announce turns it into one beep and one message, read
    // back through prompts.
    announce(result);
    ASSERT_EQ(m_beeper.beeps().size(), 1);
    EXPECT_EQ(m_beeper.beeps()[0], std::make_pair(700, 200));
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Bu Ürün Kayıtlı Değil.")});
    EXPECT_TRUE(m_sale->isEmpty());
    // A failed lookup keeps the multiplier at 4, unlike a successful add.
    EXPECT_EQ(m_sale->multiplierText(), QStringLiteral("4"));

    EXPECT_EQ(m_sale->addByName(QStringLiteral("Yok Böyle")).outcome, AddResult::Outcome::NotFound);
    // An empty box does nothing at all.
    const AddResult empty = m_sale->addByBarcode(QString());
    // An empty barcode is Ignored, with no message and no beep, unlike NotFound.
    EXPECT_EQ(empty.outcome, AddResult::Outcome::Ignored);
    EXPECT_TRUE(empty.message.isEmpty());
    EXPECT_FALSE(empty.beep);
}

TEST_F(CashierSaleTest, PriceCheckShowsOneProductWithoutAddingIt)
{
    m_sale->setPriceCheckMode(true);
    // An unknown barcode leaves price-check mode on; a known one returns PriceCheck with its
    // price, turns the mode off and adds nothing, so the next scan adds normally.
    EXPECT_EQ(m_sale->addByBarcode(QStringLiteral("999")).outcome, AddResult::Outcome::NotFound);
    EXPECT_TRUE(m_sale->priceCheckMode()); // an unknown barcode leaves the mode on
    const AddResult check = scan(m_bread);
    EXPECT_EQ(check.outcome, AddResult::Outcome::PriceCheck);
    EXPECT_EQ(check.price, money("2.5"));
    EXPECT_FALSE(m_sale->priceCheckMode());
    EXPECT_TRUE(m_sale->isEmpty());
    EXPECT_EQ(scan(m_bread).outcome, AddResult::Outcome::Added);
}

TEST_F(CashierSaleTest, RefusedInputChangesNothing)
{
    scan(m_tea);
    // Zero, negative, dot decimals, letters, zero with comma decimals and a caption still ending
    // in x are all refused at scan; the text stays in the box and the cart keeps its one tea line
    // of 10.
    for (const char* text : {"0", "-1", "1.5", "abc", "0,00", "2x"}) {
        SCOPED_TRACE(text);
        m_sale->setMultiplierText(QString::fromUtf8(text));
        const AddResult result = scan(m_sugar);
        EXPECT_EQ(result.outcome, AddResult::Outcome::Refused);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(m_sale->lineCount(), 1);
        EXPECT_EQ(m_sale->total(), money("10"));
        EXPECT_EQ(m_sale->multiplierText(), QString::fromUtf8(text));
    }

    ASSERT_TRUE(m_sale->setDiscountText(QStringLiteral("2,5")).ok);
    // Against a total of 10, a negative value, more than the total (10,01), letters, a lone comma
    // and two commas are refused, and the earlier discount of 2,5 (total 7,50) stays.
    for (const char* text : {"-1", "10,01", "abc", ",", "1,2,3"}) {
        SCOPED_TRACE(text);
        const SaleResult result = m_sale->setDiscountText(QString::fromUtf8(text));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(m_sale->discountText(), QStringLiteral("2,5"));
        EXPECT_EQ(m_sale->totalText(), QStringLiteral("7,50"));
    }
    // The whole total and no discount are both allowed.
    EXPECT_TRUE(m_sale->setDiscountText(QStringLiteral("10")).ok);
    // A discount equal to the total gives 0,00; an empty discount removes it.
    EXPECT_EQ(m_sale->totalText(), QStringLiteral("0,00"));
    EXPECT_TRUE(m_sale->setDiscountText(QString()).ok);
    EXPECT_EQ(m_sale->totalText(), QStringLiteral("10,00"));
}

TEST_F(CashierSaleTest, DeleteAndClear)
{
    scan(m_tea);
    m_sale->applyMultiplierCaption(QStringLiteral("2x"));
    scan(m_sugar);
    scan(m_bread);
    const QList<CartLine> lines = m_sale->lines();
    // The lines are tea 10, sugar 2 × 70 = 140 and bread 2,50 (the multiplier reset after sugar);
    // deleting sugar leaves 12,50.
    ASSERT_TRUE(m_sale->deleteLine(lines[1].UrunSatisNo).ok);
    EXPECT_EQ(m_sale->total(), money("12.5"));

    m_sale->setDiscountText(QStringLiteral("2"));
    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);
    m_sale->setMultiplierText(QStringLiteral("7"));
    m_sale->setPriceCheckMode(true);
    m_sale->nextMultiplierSet();
    // clear() resets the cart, discount, multiplier and customer, but keeps price-check mode and
    // the multiplier set chosen by nextMultiplierSet.
    ASSERT_TRUE(m_sale->clear().ok);
    EXPECT_TRUE(m_sale->isEmpty());
    EXPECT_EQ(m_sale->totalText(), QStringLiteral("0,00"));
    EXPECT_EQ(m_sale->discountText(), QString());
    EXPECT_EQ(m_sale->multiplierText(), QStringLiteral("1"));
    EXPECT_EQ(m_sale->customerNo(), 0);
    EXPECT_TRUE(m_sale->priceCheckMode()); // left alone, as the multiplier set
    EXPECT_EQ(m_sale->multiplierSet(), 2);

    // lines was read before clear, so the id it gives no longer exists, and the refusal says the
    // cart is empty.
    const SaleResult again = m_sale->deleteLine(lines[0].UrunSatisNo);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, QStringLiteral("Satılacak Ürünler Listesi Boş."));
}

TEST_F(CashierSaleTest, MultiplierSetsCycle)
{
    // Set 1 runs from 2x to 9x, set 2 starts at 10x and set 3 ends at 25x; nextMultiplierSet goes
    // 1 → 2 → 3 → 1.
    EXPECT_EQ(CashierSale::multiplierCaptions(1).first(), QStringLiteral("2x"));
    EXPECT_EQ(CashierSale::multiplierCaptions(1).last(), QStringLiteral("9x"));
    EXPECT_EQ(CashierSale::multiplierCaptions(2).first(), QStringLiteral("10x"));
    EXPECT_EQ(CashierSale::multiplierCaptions(3).last(), QStringLiteral("25x"));
    for (int expected : {2, 3, 1}) {
        m_sale->nextMultiplierSet();
        EXPECT_EQ(m_sale->multiplierSet(), expected);
    }
    // The caption's trailing X may be upper case; only the number goes into the box.
    m_sale->applyMultiplierCaption(QStringLiteral("18X"));
    EXPECT_EQ(m_sale->multiplierText(), QStringLiteral("18"));
}

TEST_F(CashierSaleTest, PriceModeRepricesTheCartInOneGo)
{
    m_sale->setMultiplierText(QStringLiteral("3"));
    scan(m_bread); // 3 × 2,50
    scan(m_tea);   // no second price
    // A line with no UrunNo, added straight to the cart table, keeps its own price when the price
    // mode changes.
    CartLine free;
    free.UrunAdi = QStringLiteral("Manav");
    free.BirimAdedi = money("1");
    free.BirimSatisFiyati = money("4");
    ASSERT_TRUE(m_cart.add(free));
    // Removing the product after the scan leaves a line with no product behind it; recount then
    // reads the total from the stored lines: 7,50 + 10 + 4 + 6 = 27,50.
    Product gone = product("Eski", "111", "6", "0");
    scan(gone);
    ASSERT_TRUE(m_products.remove(gone.UrunNo));
    m_sale->recount();
    EXPECT_EQ(m_sale->total(), money("27.5"));

    // Only bread has a second price: 3 × 3 = 9, so the total is 9 + 10 + 4 + 6 = 29.
    ASSERT_TRUE(m_sale->setPriceMode(true).ok);
    QList<CartLine> lines = m_sale->lines();
    EXPECT_EQ(lines[0].BirimSatisFiyati, money("3"));
    EXPECT_EQ(lines[0].UrunSatisTutari, money("9"));
    EXPECT_EQ(lines[1].BirimSatisFiyati, money("10"));
    EXPECT_EQ(lines[2].BirimSatisFiyati, money("4"));
    EXPECT_EQ(lines[3].BirimSatisFiyati, money("6"));
    EXPECT_EQ(m_sale->total(), money("29"));

    // A failure half way leaves every line and the mode as they were.
    m_t.exec(QStringLiteral("CREATE TRIGGER second_update BEFORE UPDATE ON GeciciSatilanUrunler "
                            "WHEN NEW.UrunNo = %1 BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                 .arg(m_tea.UrunNo));
    // The trigger aborts the update of the tea line, which comes after bread's, so switching back
    // fails, and bread's price, the mode and the total stay as they were after switching on.
    EXPECT_FALSE(m_sale->setPriceMode(false).ok);
    EXPECT_TRUE(m_sale->priceMode());
    EXPECT_EQ(m_sale->lines()[0].BirimSatisFiyati, money("3"));
    EXPECT_EQ(m_sale->total(), money("29"));
}

TEST_F(CashierSaleTest, TotalIsRecountedFromALeftOverCart)
{
    scan(m_tea);
    scan(m_sugar);
    // The first CashierSale is destroyed before a new one is built on the same database; the cart
    // rows stay stored, so the new object's total is 80 from the start.
    m_sale.reset();
    CashierSale restarted(m_t.db(), m_session);
    EXPECT_EQ(restarted.total(), money("80"));
    EXPECT_EQ(restarted.totalText(), QStringLiteral("80,00"));
}

TEST_F(CashierSaleTest, CustomerDisplayFollowsTheTotalOnlyWhenActive)
{
    RecordingCustomerDisplay display;
    scan(m_tea);
    EXPECT_TRUE(display.totals.isEmpty());
    // The display gets nothing before it is set; after that each total change is sent: 80,00 after
    // sugar and 75,00 after the discount of 5.
    m_sale->setCustomerDisplay(&display);
    scan(m_sugar);
    m_sale->setDiscountText(QStringLiteral("5"));
    EXPECT_EQ(display.totals, (QStringList{QStringLiteral("80,00"), QStringLiteral("75,00")}));
    EXPECT_GE(display.refreshes, 1);
}

TEST_F(CashierSaleTest, CreditNeedsACustomerAndCashIgnoresOne)
{
    scan(m_tea);
    // Credit with no customer is refused before anything is written.
    const SaleResult refused = m_sale->post(PaymentType::Veresiye);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QStringLiteral("Lütfen Önce Müşteriyi Seçiniz."));
    EXPECT_EQ(count("Satislar"), 0);

    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);
    Sale posted;
    // A card sale stores customer 0 even though one was chosen, so the debt stays at 50.
    ASSERT_TRUE(m_sale->post(PaymentType::Kart, &posted).ok);
    EXPECT_EQ(posted.header.MusteriNo, 0);
    EXPECT_EQ(posted.header.SatisTipi, QStringLiteral("KART"));
    EXPECT_EQ(posted.header.KullaniciAdi, QString());
    EXPECT_EQ(debt(), money("50"));
}

TEST_F(CashierSaleTest, AmountsBeyondTheirLimitsAreRefusedWithTheLimitAndNothingIsWritten)
{
    // Two diamonds at 60 000 000 each exceed the sale-total limit, and a tea line at 2 × 60 000
    // 000 exceeds the line-amount limit.
    const Product television = product("Televizyon", "8690009", "2000", "5");
    const Product diamond = product("Pırlanta", "8690010", "60000000", "1");
    // Read when called, because the cart is cleared and rebuilt in every case.
    const auto teaLine = [&] { return m_sale->lines().first().UrunSatisNo; };
    struct Case
    {
        const char* what;
        std::function<void()> before; // brings the cart up to the limit
        std::function<SaleResult()> refused;
        const char* message;
    };
    const auto nothing = [] {};
    // Each refusal must name its limit and leave every line and both totals as they were.
    const Case cases[] = {
        {"a scanned barcode in the multiplier box", [&] { m_sale->setMultiplierText(QStringLiteral("8690000000001")); },
         [&] { return SaleResult(scan(television)); }, "Miktar en fazla 99.999 olabilir."},
        {"a number longer than any amount in the multiplier box",
         [&] { m_sale->setMultiplierText(QStringLiteral("86900000000000001")); },
         [&] { return SaleResult(scan(television)); }, "Miktar en fazla 99.999 olabilir."},
        {"the keypad's quantity", nothing,
         [&] { return m_sale->changeLine(teaLine(), Currency::fromUnits(8690000000001LL), money("10")); },
         "Miktar en fazla 99.999 olabilir."},
        {"the keypad's unit price", nothing,
         [&] { return m_sale->changeLine(teaLine(), money("1"), Currency::fromUnits(1000000000)); },
         "Birim fiyat en fazla 99.999.999,99 olabilir."},
        {"a line amount", nothing, [&] { return m_sale->changeLine(teaLine(), money("2"), money("60000000")); },
         "Satır tutarı en fazla 99.999.999,99 olabilir."},
        {"the sale's total", [&] { ASSERT_TRUE(scan(diamond).ok); }, [&] { return SaleResult(scan(diamond)); },
         "Satış toplamı en fazla 99.999.999,99 olabilir."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a cart holding one tea line, so teaLine always finds it.
        ASSERT_TRUE(m_sale->clear().ok);
        ASSERT_EQ(scan(m_tea).outcome, AddResult::Outcome::Added);
        c.before();
        const QList<CartLine> before = m_sale->lines();
        const Currency total = m_sale->total();

        const SaleResult result = c.refused();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        const QList<CartLine> after = m_sale->lines();
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].BirimAdedi, before[i].BirimAdedi);
            EXPECT_EQ(after[i].BirimSatisFiyati, before[i].BirimSatisFiyati);
            EXPECT_EQ(after[i].UrunSatisTutari, before[i].UrunSatisTutari);
        }
        EXPECT_EQ(m_sale->total(), total);
        // The cart table's own total must match too, so nothing was written there either.
        EXPECT_EQ(m_cart.total(), total);
    }
}

TEST_F(CashierSaleTest, TheCustomerIsWhomTheBoxNames)
{
    // Two customers whose names differ only in case, so a case-insensitive lookup of that name
    // matches both.
    Customer twin1;
    twin1.AdiSoyadi = QStringLiteral("Mehmet Öz");
    ASSERT_TRUE(m_customers.insert(twin1));
    Customer twin2;
    twin2.AdiSoyadi = QStringLiteral("MEHMET ÖZ");
    ASSERT_TRUE(m_customers.insert(twin2));
    struct Case
    {
        const char* typed;
        CustomerLookup::Outcome outcome;
        const char* boxText;
        bool charged; // the sale then has m_customer
    };
    // Matching ignores case, Turkish letters included, but letters without their Turkish marks do
    // not match, and the whole name is needed.
    const Case cases[] = {
        {"ayşe yılmaz", CustomerLookup::Outcome::Found, "Ayşe Yılmaz", true},
        {"AYŞE YILMAZ", CustomerLookup::Outcome::Found, "Ayşe Yılmaz", true},
        {"Ayşe Yılmaz", CustomerLookup::Outcome::Found, "Ayşe Yılmaz", true},
        {"Ayse Yilmaz", CustomerLookup::Outcome::NotFound, "", false},
        {"Ayşe", CustomerLookup::Outcome::NotFound, "", false},
        {"mehmet öz", CustomerLookup::Outcome::Unresolved, "mehmet öz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Choosing a customer first shows that a lookup that does not find exactly one customer
        // also clears the earlier choice.
        m_sale->setCustomer(twin1.MusteriNo, twin1.AdiSoyadi); // whoever was chosen before
        const CustomerLookup lookup = m_sale->resolveCustomer(QString::fromUtf8(c.typed));
        EXPECT_EQ(lookup.outcome, c.outcome);
        EXPECT_EQ(lookup.boxText, QString::fromUtf8(c.boxText));
        // Only an unresolved lookup carries a message, and for it the box keeps the typed text.
        EXPECT_EQ(lookup.message.isEmpty(), c.outcome != CustomerLookup::Outcome::Unresolved);
        EXPECT_EQ(m_sale->customerNo(), c.charged ? m_customer.MusteriNo : 0);
    }

    // Any other text in the box lets go of the customer; its own name keeps it.
    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);
    // customerBoxChanged keeps the customer while the text equals their name and drops them for
    // any other text, here a name one letter short.
    m_sale->customerBoxChanged(m_customer.AdiSoyadi);
    EXPECT_EQ(m_sale->customerNo(), m_customer.MusteriNo);
    m_sale->customerBoxChanged(QStringLiteral("Ayşe Yılma"));
    EXPECT_EQ(m_sale->customerNo(), 0);
    scan(m_tea);
    // Once the customer is dropped, checkPayment refuses credit, while cash needs no customer.
    EXPECT_EQ(m_sale->checkPayment(PaymentType::Veresiye).message, QStringLiteral("Lütfen Önce Müşteriyi Seçiniz."));
    EXPECT_TRUE(m_sale->checkPayment(PaymentType::Nakit).ok);
}
