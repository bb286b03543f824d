// The price mode through its button, and the opening of a screen hidden since its close.
#include "SaleScreenFixture.h"

#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/logic/CashierSale.h"
#include "support/FakeScale.h"
#include "support/RecordingCustomerDisplay.h"
#include "support/db/StatementCounter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace karven;
using namespace karven::test;

namespace {

// The statement that fills the cart grid.
const QString CartGridQuery = QStringLiteral("MasaAdi FROM GeciciSatilanUrunler ORDER BY UrunSatisNo");

// Seeds products with two prices and writes lines straight into the cart table. It reads back the
// total label, the quick-sale captions and the stored line amounts.
class SaleScreenOpening : public SaleScreenTest
{
protected:
    // Prices in ten-thousandths.
    void addPricedProduct(const QString& name, const QString& barcode, qint64 price1, qint64 price2,
                          const QString& button) const
    {
        // In these tests a second price of 0 stands for no second price, and the price mode then
        // charges the first price.
        seed()
            .product(name)
            .barcode(barcode)
            .price(Currency::fromRaw(price1))
            .secondPrice(Currency::fromRaw(price2))
            .button(button)
            .add();
    }

    // A line sold at a typed price, without a product.
    void addFreePriceLine(qint64 price) const
    {
        // UrunNo 0 ties the line to no product. The same value goes in as unit price and as line
        // amount, so the line adds exactly that price: 70000 shows as 7,00.
        exec(QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                            "BirimSatisFiyati, UrunSatisTutari) VALUES (1, 0, 'MANAV', 10000, ?, ?)"),
             {price, price});
    }

    // Types the code into the barcode box and presses Enter, as a scanner would.
    void scan(const QString& barcode) const
    {
        auto* box = child<QLineEdit>("seriNumarasi");
        QTest::keyClicks(box, barcode);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QString total() const { return child<QLabel>("labelToplamTutar")->text(); }
    // A caption reads as the product name, a CRLF, then the price a press would charge in the
    // current mode.
    QString caption(int button) const { return m_screen->quickSaleGrid()->button(button)->caption(); }
    qint64 lineAmount(const QString& name) const
    {
        // The stored amount of the line with that product name, in ten-thousandths.
        return scalar(QStringLiteral("SELECT UrunSatisTutari FROM GeciciSatilanUrunler WHERE UrunAdi = '%1'").arg(name))
            .toLongLong();
    }
};

} // namespace

TEST_F(SaleScreenOpening, PriceModeRepricesTheCartBothWaysAndLeavesAFreePriceLine)
{
    addPricedProduct(QStringLiteral("ÇAY"), "10", 100000, 125000, "9");
    addPricedProduct(QStringLiteral("SU"), "11", 25000, 0, "10"); // no second price
    addFreePriceLine(70000);
    RecordingCustomerDisplay display;
    show();
    m_screen->setCustomerDisplay(&display);
    // Edit2 is cleared first so the typed 3 replaces its text. The scanned ÇAY line is then 3 ×
    // 10,00 = 30,00, and with MANAV's 7,00 the total is 37,00.
    child<QLineEdit>("Edit2")->setText(QString());
    QTest::keyClicks(child<QLineEdit>("Edit2"), QStringLiteral("3"));
    scan(QStringLiteral("10"));
    ASSERT_EQ(total(), QStringLiteral("37,00"));

    // The 44 left in the barcode box shows that repricing a non-empty cart clears it; the
    // empty-cart test below expects it kept.
    QTest::keyClicks(child<QLineEdit>("seriNumarasi"), QStringLiteral("44"));
    press("sSpeedButton17");
    EXPECT_EQ(child<QPushButton>("sSpeedButton17")->text(), QStringLiteral("Fiyat Modu\nAktif"));
    // 3 × 12,50 = 37,50 is stored as 375000. MANAV has no product and stays at 7,00, so the total
    // is 44,50.
    EXPECT_EQ(lineAmount(QStringLiteral("ÇAY")), 375000);
    EXPECT_EQ(lineAmount(QStringLiteral("MANAV")), 70000);
    EXPECT_EQ(total(), QStringLiteral("44,50"));
    EXPECT_EQ(display.totals.last(), QStringLiteral("44,50"));
    EXPECT_EQ(child<QLineEdit>("seriNumarasi")->text(), QString()) << "the lines were repriced";
    EXPECT_EQ(caption(9), QStringLiteral("ÇAY\r\n12,50"));
    EXPECT_EQ(caption(10), QStringLiteral("SU\r\n2,50")) << "what a press charges";
    // New lines follow the mode; a product without a second price sells at its first.
    scan(QStringLiteral("11"));
    // SU's second price is 0, so it sells at its first price of 2,50 and the total rises to 47,00.
    EXPECT_EQ(lineAmount(QStringLiteral("SU")), 25000);
    EXPECT_EQ(total(), QStringLiteral("47,00"));

    press("sSpeedButton17");
    EXPECT_EQ(child<QPushButton>("sSpeedButton17")->text(), QStringLiteral("Fiyat\nModu"));
    // Back in normal mode, ÇAY returns to 3 × 10,00, making 30,00 + 7,00 + 2,50 = 39,50.
    EXPECT_EQ(lineAmount(QStringLiteral("ÇAY")), 300000);
    EXPECT_EQ(lineAmount(QStringLiteral("MANAV")), 70000);
    EXPECT_EQ(total(), QStringLiteral("39,50"));
    EXPECT_EQ(display.totals.last(), QStringLiteral("39,50"));
    EXPECT_EQ(caption(9), QStringLiteral("ÇAY\r\n10,00"));
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenOpening, WithAnEmptyCartTheSwitchKeepsTheTypedBarcodeAndTheDisplay)
{
    addPricedProduct(QStringLiteral("ÇAY"), "10", 100000, 125000, "9");
    RecordingCustomerDisplay display;
    show();
    m_screen->setCustomerDisplay(&display);
    const QStringList shownBefore = display.totals;
    QTest::keyClicks(child<QLineEdit>("seriNumarasi"), QStringLiteral("44"));
    press("sSpeedButton17");
    EXPECT_EQ(child<QLineEdit>("seriNumarasi")->text(), QStringLiteral("44"));
    // With nothing to reprice, the customer display gets no new total.
    EXPECT_EQ(display.totals, shownBefore);
    EXPECT_EQ(caption(9), QStringLiteral("ÇAY\r\n12,50"));
}

TEST_F(SaleScreenOpening, AHiddenScreenWithLinesLeftInTheCartKeepsThemWhenOpened)
{
    addPricedProduct(QStringLiteral("ÇAY"), "10", 100000, 125000, "9");
    TFormUrunSatis& window = show();
    press("sSpeedButton17");
    scan(QStringLiteral("10"));
    window.hide(); // as after a close whose clearing of the cart failed
    addFreePriceLine(70000);

    // resetForOpening comes before show, as when the same window is opened again.
    window.resetForOpening();
    window.show();
    EXPECT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), 2);
    // 12,50 for the ÇAY line scanned in price mode, plus 7,00 for MANAV.
    EXPECT_EQ(total(), QStringLiteral("19,50"));
    EXPECT_EQ(lineAmount(QStringLiteral("ÇAY")), 125000) << "a kept line keeps its price";
    EXPECT_TRUE(window.sale().priceMode()) << "and the mode it was priced in";
    EXPECT_EQ(caption(9), QStringLiteral("ÇAY\r\n12,50"));
}

TEST_F(SaleScreenOpening, ReopeningSetsUpTheScaleAndThePageLookAgain)
{
    // The fake scale's device path is what the three settings below point the screen's scale at.
    FakeScale scale(QByteArrayLiteral("ST,  1.250kg"));
    ASSERT_TRUE(scale.isValid());
    SettingsStore settings;
    settings.setValue(QStringLiteral("CASSW1"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("CASSW1Port"), scale.devicePath());
    settings.setValue(QStringLiteral("CASSW1Hizi"), QStringLiteral("10"));
    TFormUrunSatis& window = show();
    ASSERT_TRUE(window.scale().isPolling());
    closeByKapat();
    // Clears the recorded KAPAT question, so the check at the end sees only prompts from the
    // reopening.
    prompt().clear();
    ASSERT_FALSE(window.scale().isPolling());

    // The page title and colour change while the screen is closed, so the checks after show prove
    // the reopening reads them again; clBlue is expected as Qt::blue.
    exec(QStringLiteral("UPDATE PLUBASLIKTUSLARI SET PLU1 = 'SICAK', PLURENK = 'clBlue' WHERE no = 1"));
    window.resetForOpening();
    window.show();
    EXPECT_TRUE(window.scale().isPolling()) << "the port the close released opens again";
    EXPECT_TRUE(child("gramaj")->isVisible());
    EXPECT_EQ(window.quickSaleGrid()->pageTitle(1), QStringLiteral("SICAK"));
    EXPECT_EQ(window.quickSaleGrid()->selectorColour(), QColor(Qt::blue));
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenOpening, TheConstructionTheShowingAndAChangeFromAnotherWindowEachReadTheCartOnce)
{
    addFreePriceLine(70000); // left by a crash
    // Counts statements containing the cart grid's query, so each step below is held to exactly
    // one read.
    StatementCounter cartReads(m_database.db(), CartGridQuery);
    ASSERT_TRUE(cartReads.isWatching());
    build();
    EXPECT_EQ(cartReads.count(), 1) << "the grid takes its columns from the cart";
    cartReads.reset();
    m_screen->show();
    EXPECT_EQ(cartReads.count(), 1) << "the showing recounts the cart";
    EXPECT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), 1);
    EXPECT_EQ(total(), QStringLiteral("7,00"));

    // A window that writes the cart itself (keypad, parking, free price) reports it through the screen.
    addFreePriceLine(30000);
    cartReads.reset();
    // Another window reports its cart writes through cartChanged. One read brings in the second
    // line: 7,00 + 3,00 = 10,00.
    m_screen->cartChanged();
    EXPECT_EQ(cartReads.count(), 1);
    EXPECT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), 2);
    EXPECT_EQ(total(), QStringLiteral("10,00"));
}
