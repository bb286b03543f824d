/*
 * Drives the subtotal window of a sale, TFormARATOPLAM, through clicks on its QLabel keys and
 * checks its boxes, its prompts and the rows written to Satislar. SaleFixture supplies the sale,
 * the scanned products, the customer, the database helpers and the test prompt. SetUp gives every
 * payment type the same receipt mode, then shows a parent screen. The window keeps that screen
 * disabled while it is open. Paying or leaving deletes the window later, so the tests flush
 * deferred deletes before checking that the QPointer has gone null.
 */
#include "sale/UnitARATOPLAM.h"

#include "SaleFixture.h"
#include "platform/SettingsStore.h"
#include "sale/SalePayment.h"
#include "sale/logic/ReceiptModes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest/QTest>

using namespace karven;
using namespace karven::test;

namespace {

class AraToplamTest : public SaleFixture
{
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        // Each of the three payment types gets the same receipt mode text before any window opens.
        // A failed set stops SetUp.
        for (PaymentType type : {PaymentType::Nakit, PaymentType::Kart, PaymentType::Veresiye})
            ASSERT_TRUE(receiptModeSetting(type).set(QStringLiteral("4")));
        m_screen.show();
        testPrompt().clear();
    }

    TFormARATOPLAM* open()
    {
        // The window is kept in a QPointer, so once it deletes itself the member reads null. The
        // tests use that to see the window close.
        m_window = TFormARATOPLAM::open(*m_sale, &m_screen);
        return m_window;
    }
    // The box is looked up by object name on every call, so it always reads the live window.
    QString text(const char* box) const { return m_window->findChild<QLineEdit*>(QString::fromLatin1(box))->text(); }
    void click(const char* label)
    {
        QLabel* key = m_window->findChild<QLabel*>(QString::fromLatin1(label));
        // A failing ASSERT in this helper ends only the helper, so the test goes on and later
        // checks fail as well.
        ASSERT_TRUE(key) << label;
        QTest::mouseClick(key, Qt::LeftButton);
    }

    QWidget m_screen;
    QPointer<TFormARATOPLAM> m_window;
};

} // namespace

TEST_F(AraToplamTest, WorkedExamplePercentDiscountAndCash)
{
    m_sale->setMultiplierText(QStringLiteral("3"));
    scan(m_tea);
    scan(m_sugar);
    ASSERT_TRUE(open());
    // While the subtotal window is open the screen behind it stays disabled. Paying or leaving
    // enables it again.
    EXPECT_FALSE(m_screen.isEnabled());
    EXPECT_EQ(text("sEdit6"), QStringLiteral("100,00"));
    EXPECT_EQ(text("sEdit4"), QStringLiteral("100,00"));
    EXPECT_EQ(text("sEdit2"), QStringLiteral("100,00"));
    EXPECT_EQ(text("sEdit3"), QStringLiteral("0,00"));
    // The amounts the cashier only reads are shown as clearly as the ones typed: not greyed, not typed into.
    for (const char* shown : {"sEdit6", "sEdit4", "sEdit3"}) {
        auto* box = m_window->findChild<QLineEdit*>(QString::fromLatin1(shown));
        ASSERT_TRUE(box) << shown;
        EXPECT_TRUE(box->isEnabled()) << shown;
        EXPECT_TRUE(box->isReadOnly()) << shown;
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << shown;
    }

    // Ten presses of Label18 raise the step counter to 10. Label15 then takes 10 percent of
    // 100,00, which is 10,00, leaving 90,00 both to pay and as paid.
    for (int i = 0; i < 10; ++i)
        click("Label18");
    click("Label15");
    EXPECT_EQ(text("sEdit1"), QStringLiteral("10,00"));
    EXPECT_EQ(text("sEdit4"), QStringLiteral("90,00"));
    EXPECT_EQ(text("sEdit2"), QStringLiteral("90,00"));

    // The paid box is focused by a click and emptied key by key. The keys typed into it next leave
    // sEdit3 at 10,00.
    QTest::mouseClick(m_window->findChild<QLineEdit*>(QStringLiteral("sEdit2")), Qt::LeftButton);
    while (!text("sEdit2").isEmpty())
        click("Label14");
    EXPECT_EQ(text("sEdit3"), QStringLiteral("0,00"));
    click("Label426");
    click("Label13");
    click("Label13");
    EXPECT_EQ(text("sEdit3"), QStringLiteral("10,00"));

    click("Label7"); // NAKİT
    // The window deletes itself through deferred deletion. The posted DeferredDelete events are
    // sent here, so the QPointer can turn null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window);
    EXPECT_TRUE(m_screen.isEnabled());
    ASSERT_EQ(count("Satislar"), 1);
    // The sale is stored at the discounted 90 with 10 in Kazanc, both compared in raw Currency
    // units.
    EXPECT_EQ(m_t.scalar(QStringLiteral("SELECT ToplamTutar FROM Satislar")).toLongLong(), money("90").raw());
    EXPECT_EQ(m_t.scalar(QStringLiteral("SELECT Kazanc FROM Satislar")).toLongLong(), money("10").raw());
}

TEST_F(AraToplamTest, StartsFromTheTotalBeforeTheScreensDiscount)
{
    scan(m_sugar);
    m_sale->setDiscountText(QStringLiteral("5"));
    ASSERT_TRUE(open());
    // The window opens on the total before the screen's discount, 70,00, and takes the screen's
    // "5" as its own discount, so 65,00 is shown to pay.
    EXPECT_EQ(text("sEdit6"), QStringLiteral("70,00"));
    EXPECT_EQ(text("sEdit1"), QStringLiteral("5"));
    EXPECT_EQ(text("sEdit4"), QStringLiteral("65,00"));

    // Emptying the discount pays the whole amount, as the window then shows.
    while (!text("sEdit1").isEmpty())
        click("Label14");
    EXPECT_EQ(text("sEdit4"), QStringLiteral("70,00"));
    click("Label20"); // KART
    // The card payment records the 70 the window showed after the discount was emptied, not the
    // screen's 65.
    EXPECT_EQ(m_t.scalar(QStringLiteral("SELECT ToplamTutar FROM Satislar")).toLongLong(), money("70").raw());
}

TEST_F(AraToplamTest, RefusalsKeepTheWindowOpen)
{
    // open() returns null on an empty cart after prompting, so no window is left to check.
    EXPECT_FALSE(open()); // empty cart
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Satılacak Ürünler Listesi Boş.")});

    scan(m_tea);
    testPrompt().clear();
    ASSERT_TRUE(open());
    click("Label3"); // VERESİYE without a customer
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Lütfen Önce Müşteriyi Seçiniz.")});
    EXPECT_TRUE(m_window && m_window->isVisible());

    // A negative discount (counter below 0) is shown, but not charged.
    testPrompt().clear();
    // The counter starts empty. The first minus gives 0, and the next two give -1 and -2. As a TL
    // discount, -2 raises 10,00 to the 12,00 shown.
    for (int i = 0; i < 3; ++i)
        click("Label17"); // empty, then 0, -1, -2
    click("Label19");     // TL İNDİRİM
    EXPECT_EQ(text("sEdit1"), QStringLiteral("-2,00"));
    EXPECT_EQ(text("sEdit4"), QStringLiteral("12,00"));
    click("Label7");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("İndirim sıfırdan küçük olamaz.")});
    EXPECT_TRUE(m_window);
    EXPECT_EQ(count("Satislar"), 0);
    // The refused payment leaves the screen's discount text as it was, empty, and writes no sale.
    EXPECT_EQ(m_sale->discountText(), QString());

    // ÇIKIŞ: nothing reaches the sale.
    click("Label11");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window);
    EXPECT_TRUE(m_screen.isEnabled());
    // Leaving through ÇIKIŞ keeps the scanned line in the sale.
    EXPECT_EQ(m_sale->lineCount(), 1);
}

TEST_F(AraToplamTest, CreditWithCustomerPostsTheShownTotal)
{
    scan(m_sugar);
    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);
    ASSERT_TRUE(open());
    click("Label2"); // "3" into the discount entry
    EXPECT_EQ(text("sEdit4"), QStringLiteral("67,00"));
    click("Label3");
    // debt() reads 117, the shown 67,00 on top of what the fixture's customer already owed.
    EXPECT_EQ(debt(), money("117"));
}

TEST_F(AraToplamTest, KeyFilter)
{
    struct Case
    {
        const char* box;
        char key;
        bool accepted;
    };
    // The same comma, dot, letter and backspace rules as the keypad filter, checked on the
    // window's own static acceptsKey.
    const Case cases[] = {{"", ',', false},   {"", '5', true},   {"12", ',', true}, {"1,2", ',', false},
                          {"1,2", '3', true}, {"1", 'a', false}, {"1", '.', false}, {"1", '\b', true}};
    for (const Case& c : cases)
        EXPECT_EQ(TFormARATOPLAM::acceptsKey(QString::fromLatin1(c.box), QLatin1Char(c.key)), c.accepted)
            << c.box << " + " << c.key;
}

TEST_F(AraToplamTest, StepCounterStartsEmptyAndMinusOnItGivesZero)
{
    scan(m_sugar);
    ASSERT_TRUE(open());
    // The step counter opens empty, not at zero, and minus on the empty counter gives 0 rather
    // than -1.
    EXPECT_EQ(text("sEdit7"), QString());
    click("Label17"); // "-" on the empty counter
    EXPECT_EQ(text("sEdit7"), QStringLiteral("0"));
    click("Label15"); // "% İNDİRİM" at 0
    // A percent discount at a counter of 0 is allowed: it shows 0,00 and leaves 70,00 to pay
    // without any prompt.
    EXPECT_EQ(text("sEdit1"), QStringLiteral("0,00"));
    EXPECT_EQ(text("sEdit4"), QStringLiteral("70,00"));
    click("Label17");
    EXPECT_EQ(text("sEdit7"), QStringLiteral("-1"));
    click("Label18");
    click("Label18");
    // Two presses of Label18 from -1 reach 1, so each press adds one across zero.
    EXPECT_EQ(text("sEdit7"), QStringLiteral("1"));
    EXPECT_TRUE(testPrompt().texts().isEmpty());
}
