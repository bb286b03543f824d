/*
 * Checks that SaleStore::post turns a cart into one sale header plus one line per cart row. It
 * also checks that stock, customer debt and the cart change together, and that a refused or failed
 * post writes nothing. The SalePosting fixture seeds two products and a customer owing 50, then
 * builds cart lines through addToCart, which stamps each line with the store's next sale number.
 * stockOf and debt read the rows again, so assertions see what was stored rather than the
 * fixture's copies. A last test checks the text each store gives for a row that no longer exists.
 */
#include "data/SaleStore.h"

#include "data/CartStore.h"
#include "data/CustomerStore.h"
#include "data/ProductStore.h"
#include "support/db/TestDatabase.h"

#include "support/Money.h"

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using karven::test::money;
using karven::test::TestDatabase;

namespace {

// A shop with two products, a customer owing 50 and an empty cart.
class SalePosting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every later step uses the test database, so setup stops here when it could not be
        // opened, and the failure shows why.
        ASSERT_TRUE(m_t.error().isEmpty()) << m_t.error().toStdString();
        m_tea.UrunAdi = QStringLiteral("Çay");
        m_tea.SeriNumarasi = QStringLiteral("8690001");
        m_tea.BirimSatisFiyati = money("10");
        m_tea.BirimAlisFiyati = money("6.5");
        m_tea.StoktakiBirimMiktari = money("20");
        ASSERT_TRUE(m_products.insert(m_tea));
        m_sugar.UrunAdi = QStringLiteral("Şeker");
        m_sugar.SeriNumarasi = QStringLiteral("8690002");
        m_sugar.BirimSatisFiyati = money("70");
        m_sugar.BirimAlisFiyati = money("55.25");
        // A stock of exactly 1 lets one sale bring sugar to 0 and a sale of 3 take it to -2.
        m_sugar.StoktakiBirimMiktari = money("1");
        // Later lookups use m_sugar.UrunNo and m_tea.UrunNo, so the tests rely on insert giving
        // each object its key.
        ASSERT_TRUE(m_products.insert(m_sugar));
        m_customer.AdiSoyadi = QStringLiteral("Ayşe Yılmaz");
        m_customer.ToplamBorc = money("50");
        ASSERT_TRUE(m_customers.insert(m_customer));
    }

    // Builds a line at the product's selling price with a fixed timestamp and adds it through
    // CartStore. A failed add is reported but does not stop the test, and the line is returned as
    // built.
    CartLine addToCart(const Product& p, const char* quantity)
    {
        CartLine line;
        line.UrunNo = p.UrunNo;
        line.UrunAdi = p.UrunAdi;
        // The number is read when the line is added, so it is the number the next post will give
        // the sale.
        line.SatisNo = m_sales.nextSaleNumber();
        line.BirimAdedi = money(quantity);
        line.BirimSatisFiyati = p.BirimSatisFiyati;
        // A fixed moment keeps the line independent of the clock.
        line.UrunAciklamasi = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        QString error;
        EXPECT_TRUE(m_cart.add(line, &error)) << error.toStdString();
        return line;
    }

    // Dereferences the lookup unchecked, so the product must still exist.
    Currency stockOf(const Product& p) { return m_products.byId(p.UrunNo)->StoktakiBirimMiktari; }
    Currency debt() { return m_customers.byId(m_customer.MusteriNo)->ToplamBorc; }
    // The table name is pasted into the SQL, so this is only for the fixed names the tests pass.
    int count(const char* table)
    {
        return m_t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    // Declared before the stores, so it is constructed first and db() is ready when they take it.
    TestDatabase m_t;
    ProductStore m_products{m_t.db()};
    CustomerStore m_customers{m_t.db()};
    CartStore m_cart{m_t.db()};
    SaleStore m_sales{m_t.db()};
    Product m_tea;
    Product m_sugar;
    Customer m_customer;
};

} // namespace

// 3 tea at 10 plus 1 sugar at 70 is 100; a discount of 10 leaves ToplamTutar 90 and is stored as
// Kazanc. Debt goes from 50 to 140, tea stock from 20 to 17 and sugar stock from 1 to 0.
TEST_F(SalePosting, CreditSaleWithDiscountRecordsEverythingInOneGo)
{
    addToCart(m_tea, "3");
    addToCart(m_sugar, "1");
    SaleRequest request;
    request.payment = PaymentType::Veresiye;
    request.MusteriNo = m_customer.MusteriNo;
    request.discount = money("10");
    request.KullaniciAdi = QStringLiteral("Mehmet");
    request.KullaniciTipi = QStringLiteral("Kasiyer 2");
    request.SatisTarihi = QDate(2024, 3, 5);

    Sale posted;
    QString error;
    ASSERT_TRUE(m_sales.post(request, &posted, &error)) << error.toStdString();

    // The first sale in an empty database gets number 1.
    EXPECT_EQ(posted.header.SatisNo, 1);
    EXPECT_EQ(posted.header.MusteriNo, m_customer.MusteriNo);
    EXPECT_EQ(posted.header.ToplamTutar, money("90"));
    EXPECT_EQ(posted.header.Kazanc, money("10"));
    EXPECT_EQ(posted.header.SatisTipi, QStringLiteral("VERESIYE"));
    EXPECT_EQ(posted.header.KullaniciTipi, QStringLiteral("Kasiyer 2"));
    EXPECT_EQ(posted.header.KullaniciAdi, QStringLiteral("Mehmet"));
    EXPECT_EQ(posted.header.SatisTarihi, QDate(2024, 3, 5));
    // The header leaves the name empty; only the lines carry the customer's name.
    EXPECT_TRUE(posted.header.MusteriAdi.isEmpty());
    // The date is stored as ISO text.
    EXPECT_EQ(m_t.scalar(QStringLiteral("SELECT SatisTarihi FROM Satislar")).toString(), QStringLiteral("2024-03-05"));

    ASSERT_EQ(posted.lines.size(), 2);
    EXPECT_EQ(posted.lines[0].UrunAdi, QStringLiteral("Çay"));
    EXPECT_EQ(posted.lines[0].BirimAdedi, money("3"));
    EXPECT_EQ(posted.lines[0].UrunSatisTutari, money("30"));
    // Each line keeps the purchase price the product had when it was sold.
    EXPECT_EQ(posted.lines[0].BirimAlisFiyati, money("6.5"));
    EXPECT_EQ(posted.lines[1].BirimAlisFiyati, money("55.25"));
    // Lines keep cart order and get rising keys.
    EXPECT_LT(posted.lines[0].UrunSatisNo, posted.lines[1].UrunSatisNo);
    for (const SaleLine& line : posted.lines) {
        EXPECT_EQ(line.SatisNo, 1);
        EXPECT_EQ(line.MusteriNo, m_customer.MusteriNo);
        EXPECT_EQ(line.MusteriAdi, QStringLiteral("Ayşe Yılmaz"));
    }

    EXPECT_EQ(stockOf(m_tea), money("17"));
    EXPECT_EQ(stockOf(m_sugar), money("0"));
    EXPECT_EQ(debt(), money("140")); // raised by what was charged, after the discount
    EXPECT_TRUE(m_cart.isEmpty());
    EXPECT_EQ(m_sales.nextSaleNumber(), 2);
}

// 3 sugar at 70 plus a free-price line of 10 makes 220. Cash ignores the customer, so the debt
// stays at 50, and sugar goes from 1 to -2 without a refusal.
TEST_F(SalePosting, CashSaleIsAWalkInSaleAndMayTakeStockBelowZero)
{
    addToCart(m_sugar, "3");
    CartLine freePrice;
    // Product number 0 marks a line tied to no product, so no stock changes for it.
    freePrice.UrunNo = 0;
    freePrice.UrunAdi = QStringLiteral("GENEL");
    freePrice.BirimAdedi = money("1");
    freePrice.BirimSatisFiyati = money("10");
    // With no product to read, the line's own purchase price becomes the sold line's
    // BirimAlisFiyati.
    freePrice.AlisFiyati = money("8");
    ASSERT_TRUE(m_cart.add(freePrice));

    SaleRequest request;
    request.payment = PaymentType::Nakit;
    request.MusteriNo = m_customer.MusteriNo; // ignored for cash
    Sale posted;
    QString error;
    ASSERT_TRUE(m_sales.post(request, &posted, &error)) << error.toStdString();

    EXPECT_EQ(posted.header.MusteriNo, 0);
    EXPECT_EQ(posted.header.SatisTipi, QStringLiteral("NAKIT"));
    // With no date in the request, the sale is dated today.
    EXPECT_EQ(posted.header.SatisTarihi, QDate::currentDate());
    EXPECT_TRUE(posted.header.KullaniciAdi.isEmpty());
    EXPECT_TRUE(posted.header.KullaniciTipi.isEmpty());
    // With no discount, Kazanc stays at its default value.
    EXPECT_EQ(posted.header.Kazanc, Currency());
    EXPECT_EQ(posted.header.ToplamTutar, money("220"));
    ASSERT_EQ(posted.lines.size(), 2);
    for (const SaleLine& line : posted.lines) {
        EXPECT_EQ(line.MusteriNo, 0);
        EXPECT_EQ(line.MusteriAdi, QStringLiteral("Müşteri"));
    }
    EXPECT_EQ(posted.lines[1].UrunNo, 0);
    EXPECT_EQ(posted.lines[1].BirimAlisFiyati, money("8"));
    EXPECT_EQ(stockOf(m_sugar), money("-2"));
    EXPECT_EQ(stockOf(m_tea), money("20"));
    EXPECT_EQ(debt(), money("50"));
}

// Three tea make 30. 12.346 rounds to 12.35, leaving 17.65. 0.005 rounds up to 0.01, leaving
// 29.99. A discount equal to the total is allowed and leaves 0. A card sale needs no customer.
TEST_F(SalePosting, DiscountIsRoundedOnceToKurus)
{
    struct Case
    {
        const char* typed;
        const char* kazanc;
        const char* toplam;
    };
    const Case cases[] = {
        {"12.346", "12.35", "17.65"}, {"0", "0", "30"}, {"0.005", "0.01", "29.99"}, {"30", "30", "0"}};
    for (const Case& c : cases) {
        // Each post empties the cart, so every case refills it.
        addToCart(m_tea, "3");
        SaleRequest request;
        request.payment = PaymentType::Kart;
        request.discount = money(c.typed);
        Sale posted;
        ASSERT_TRUE(m_sales.post(request, &posted)) << c.typed;
        EXPECT_EQ(posted.header.Kazanc, money(c.kazanc)) << c.typed;
        EXPECT_EQ(posted.header.ToplamTutar, money(c.toplam)) << c.typed;
    }
}

// After each refusal, no header or line has been written, the customer is still the only one, and
// the cart is as it was.
TEST_F(SalePosting, RefusesWhatCannotBePostedAndWritesNothing)
{
    struct Case
    {
        const char* name;
        bool fillCart;
        PaymentType payment;
        const char* discount;
        qint64 customer; // -1: the test's customer
        const char* message;
    };
    // 30.01 is just above the 30 in the cart. Credit is refused both with no customer (0) and with
    // an id that was never stored (999).
    const Case cases[] = {
        {"empty cart", false, PaymentType::Nakit, "0", 0, "Satılacak Ürünler Listesi Boş."},
        {"discount above total", true, PaymentType::Nakit, "30.01", 0, "İndirim toplam tutardan büyük olamaz."},
        {"negative discount", true, PaymentType::Nakit, "-1", 0, "İndirim sıfırdan küçük olamaz."},
        {"credit without customer", true, PaymentType::Veresiye, "0", 0, "Veresiye satış için müşteri bulunamadı."},
        {"credit to a removed customer", true, PaymentType::Veresiye, "0", 999,
         "Veresiye satış için müşteri bulunamadı."},
    };
    addToCart(m_tea, "3");
    for (const Case& c : cases) {
        // The empty-cart case comes first and clears the cart; the next case finds it empty and
        // adds the line back.
        if (!c.fillCart)
            ASSERT_TRUE(m_cart.clear());
        else if (m_cart.isEmpty())
            addToCart(m_tea, "3");
        SaleRequest request;
        request.payment = c.payment;
        request.discount = money(c.discount);
        request.MusteriNo = c.customer;
        QString error;
        // A null output sale is accepted.
        EXPECT_FALSE(m_sales.post(request, nullptr, &error)) << c.name;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(count("Satislar"), 0) << c.name;
        EXPECT_EQ(count("SatilanUrunler"), 0) << c.name;
        EXPECT_EQ(count("Musteriler"), 1) << c.name;
        // A refusal leaves the cart untouched: one line, or none after the empty-cart case.
        EXPECT_EQ(m_cart.lineCount(), c.fillCart ? 1 : 0) << c.name;
    }
    EXPECT_EQ(stockOf(m_tea), money("20"));
    EXPECT_EQ(debt(), money("50"));
}

// A fault midway must roll back the header, the first line, the stock and the debt. After that,
// the same cart can still be posted.
TEST_F(SalePosting, AFailureOnTheSecondLineLeavesTheDatabaseAsItWas)
{
    addToCart(m_tea, "3");
    addToCart(m_sugar, "1");
    // The trigger lets the first line of a sale in and aborts the second.
    m_t.exec(QStringLiteral("CREATE TRIGGER second_line BEFORE INSERT ON SatilanUrunler "
                            "WHEN (SELECT COUNT(*) FROM SatilanUrunler WHERE SatisNo = NEW.SatisNo) >= 1 "
                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    SaleRequest request;
    request.payment = PaymentType::Veresiye;
    request.MusteriNo = m_customer.MusteriNo;
    QString error;
    EXPECT_FALSE(m_sales.post(request, nullptr, &error));
    // The text given to RAISE reaches the caller's error.
    EXPECT_TRUE(error.contains(QStringLiteral("disk dolu"))) << error.toStdString();

    EXPECT_EQ(count("Satislar"), 0);
    EXPECT_EQ(count("SatilanUrunler"), 0);
    EXPECT_EQ(stockOf(m_tea), money("20"));
    EXPECT_EQ(stockOf(m_sugar), money("1"));
    EXPECT_EQ(debt(), money("50"));
    EXPECT_EQ(m_cart.lineCount(), 2);

    // Once the fault is gone the same cart posts.
    m_t.exec(QStringLiteral("DROP TRIGGER second_line"));
    // Without the fault, the 100 in the cart raises the debt from 50 to 150.
    EXPECT_TRUE(m_sales.post(request, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(debt(), money("150"));
}

TEST_F(SalePosting, ReceiptLinesAddUpToTheTotal)
{
    // 12,50 × 0,555 = 6,9375: the line is charged 6,94 and the receipt adds up.
    Product cheese;
    cheese.UrunAdi = QStringLiteral("Peynir");
    cheese.BirimSatisFiyati = money("12.5");
    ASSERT_TRUE(m_products.insert(cheese));
    // Two equal lines, each of which rounds up on its own.
    addToCart(cheese, "0.555");
    addToCart(cheese, "0.555");
    EXPECT_EQ(m_cart.total(), money("13.88"));
    Sale posted;
    // A default request: no discount and no customer.
    ASSERT_TRUE(m_sales.post(SaleRequest(), &posted));
    Currency sum;
    for (const SaleLine& line : posted.lines)
        sum += line.UrunSatisTutari;
    // The header total is the sum of the rounded line amounts, so the receipt adds up.
    EXPECT_EQ(sum, posted.header.ToplamTutar);
    EXPECT_EQ(posted.header.ToplamTutar, money("13.88"));
}

// A row a window loaded earlier and another window removed since: the store names what is gone, so no window
// needs its own text for it; a row still there reads without a message.
TEST(GoneRows, EachStoreSaysWhatIsGone)
{
    // A fresh database, separate from the fixture.
    TestDatabase t;
    ASSERT_TRUE(t.error().isEmpty()) << t.error().toStdString();
    Product tea;
    tea.UrunAdi = QStringLiteral("Çay");
    ASSERT_TRUE(ProductStore(t.db()).insert(tea));
    Customer ayse;
    ayse.AdiSoyadi = QStringLiteral("Ayşe Yılmaz");
    ASSERT_TRUE(CustomerStore(t.db()).insert(ayse));

    SaleStore sales(t.db());
    const QString line = QStringLiteral("Bu satış satırı artık kayıtlı değil.");
    const QString receipt = QStringLiteral("Bu fiş artık kayıtlı değil.");
    // Every case reads id 999, which was never stored, and must fail with the store's own text.
    // The two line operations share one text and the three receipt operations share another.
    const struct
    {
        const char* what;
        std::function<bool(QString*)> read;
        QString gone;
    } cases[] = {
        {"line return effect", [&](QString* e) { return bool(sales.lineReturnEffect(999, e)); }, line},
        {"line return", [&](QString* e) { return sales.returnLine(999, nullptr, e); }, line},
        {"cancel effect", [&](QString* e) { return bool(sales.receiptCancelEffect(999, e)); }, receipt},
        {"cancel", [&](QString* e) { return sales.cancelReceipt(999, nullptr, e); }, receipt},
        {"sale", [&](QString* e) { return bool(sales.sale(999, e)); }, receipt},
        {"product", [&](QString* e) { return bool(ProductStore(t.db()).existing(999, e)); },
         QStringLiteral("Bu ürün artık kayıtlı değil.")},
        {"customer", [&](QString* e) { return bool(CustomerStore(t.db()).existing(999, e)); },
         QStringLiteral("Bu müşteri artık kayıtlı değil.")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(c.read(&error)) << c.what;
        EXPECT_EQ(error, c.gone) << c.what;
    }

    QString error;
    // A row that exists comes back with its fields, and the error stays empty.
    EXPECT_EQ(ProductStore(t.db()).existing(tea.UrunNo, &error)->UrunAdi, tea.UrunAdi);
    EXPECT_EQ(CustomerStore(t.db()).existing(ayse.MusteriNo, &error)->AdiSoyadi, ayse.AdiSoyadi);
    EXPECT_EQ(error, QString());
    // Unlike existing, byId returns nothing for a missing row without filling the error, so a
    // caller can tell a missing row from a failed read.
    EXPECT_FALSE(ProductStore(t.db()).byId(999, &error)) << "byId keeps telling a missing row from a failure";
    EXPECT_EQ(error, QString());
}
