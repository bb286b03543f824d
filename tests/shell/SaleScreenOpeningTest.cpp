// The main window with the one sale screen of the run: opening it from the sale tile, and the main window's
// part of the sale screen and of the stock entry tile.
#include "ProgramDatabase.h"

#include "catalogue/UnitUrunKayit.h"
#include "data/Database.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "platform/ui/HomeTileButton.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/CashierSale.h"
#include "shell/Mdiunit.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/ShopSeed.h"
#include "support/db/StatementCounter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace karven;
using namespace karven::test;

namespace {

// The statement that loads the quick-sale buttons.
const QString ButtonQuery = QStringLiteral("FROM Urunler WHERE HIZLIBUTON_NO <> ''");

// Prices in ten-thousandths, as stored.
void addProduct(const QString& name, const QString& barcode, qint64 price1, qint64 price2, const QString& button,
                qint64 limit = 0)
{
    ShopSeed(Database::connection())
        .product(name)
        .barcode(barcode)
        .price(Currency::fromRaw(price1))
        .secondPrice(Currency::fromRaw(price2))
        .button(button)
        .limit(Currency::fromRaw(limit))
        .add();
}

class SaleScreenOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(SettingsStore().filePath());
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        testPrompt().clear();
    }

    void TearDown() override
    {
        screen.reset();
        form.reset();
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    // The program's start: the main window, then the sale screen shown over it and plugged into it.
    void start()
    {
        form = std::make_unique<TMdiForm>(session);
        form->show();
        screen = createSaleScreen(session);
        form->attachSaleScreen(*screen);
        form->Timer1Timer(); // the start-up sign-in finds no account and signs nobody in
        session = Session{QStringLiteral("YÖNETİCİ"), QStringLiteral("Yönetici")};
    }

    template <typename T = QWidget> T* on(QWidget* window, const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void pressTile(int k) const
    {
        QTest::mouseClick(on<HomeTileButton>(form.get(), QStringLiteral("sSpeedButton%1").arg(k)), Qt::LeftButton);
    }

    void pressOnSaleScreen(const QString& button) const { QTest::mouseClick(on(screen.get(), button), Qt::LeftButton); }

    void scan(const QString& barcode) const
    {
        auto* box = on<QLineEdit>(screen.get(), QStringLiteral("seriNumarasi"));
        QTest::keyClicks(box, barcode);
        QTest::keyClick(box, Qt::Key_Return);
    }

    int cartRows() const { return on<QTableView>(screen.get(), QStringLiteral("DBGrid1"))->model()->rowCount(); }
    QString total() const { return on<QLabel>(screen.get(), QStringLiteral("labelToplamTutar"))->text(); }
    QString caption(int button) const { return screen->quickSaleGrid()->button(button)->caption(); }

    ProgramDatabase db;
    Session session;
    std::unique_ptr<TMdiForm> form;
    std::unique_ptr<TFormUrunSatis> screen;
};

} // namespace

TEST_F(SaleScreenOpeningTest, OpenSellCloseAndOpenAgainGivesAnEmptyCurrentScreen)
{
    addProduct(QStringLiteral("SU"), QStringLiteral("5"), 25000, 30000, QStringLiteral("9"), 10000);
    start();
    ASSERT_TRUE(screen->isVisible());

    // A sale in progress with everything the opening sets back: price mode, page, multiplier set, discount.
    pressOnSaleScreen(QStringLiteral("sSpeedButton17"));
    scan(QStringLiteral("5"));
    EXPECT_EQ(total(), QStringLiteral("3,00"));
    pressOnSaleScreen(QStringLiteral("sSpeedButton41"));
    pressOnSaleScreen(QStringLiteral("sSpeedButton12"));
    QTest::keyClicks(on<QLineEdit>(screen.get(), QStringLiteral("indirim")), QStringLiteral("1"));

    // "KAPAT", "Evet": the screen hides, the cart is emptied and the main window shows its low-stock banner.
    testPrompt().setNextAnswer(true);
    pressOnSaleScreen(QStringLiteral("sSpeedButton1"));
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(on(form.get(), QStringLiteral("Panel1"))->isVisible());

    // Meanwhile the catalogue puts a product on button 10.
    addProduct(QStringLiteral("AYRAN"), QStringLiteral("6"), 40000, 45000, QStringLiteral("10"));

    StatementCounter buttonLoads(Database::connection(), ButtonQuery);
    ASSERT_TRUE(buttonLoads.isWatching());
    pressTile(2);
    EXPECT_EQ(buttonLoads.count(), 1);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(cartRows(), 0);
    EXPECT_EQ(total(), QStringLiteral("0,00"));
    EXPECT_EQ(on<QPushButton>(screen.get(), QStringLiteral("sSpeedButton17"))->text(), QStringLiteral("Fiyat\nModu"));
    EXPECT_FALSE(screen->sale().priceMode());
    EXPECT_EQ(screen->quickSaleGrid()->currentPage(), 1);
    EXPECT_TRUE(on(screen.get(), QStringLiteral("sPanel2"))->isVisible());
    EXPECT_FALSE(on(screen.get(), QStringLiteral("sPanel19"))->isVisible());
    EXPECT_TRUE(on(screen.get(), QStringLiteral("BitBtn14"))->isVisible()) << "first multiplier set";
    EXPECT_EQ(on<QLineEdit>(screen.get(), QStringLiteral("indirim"))->text(), QString());
    EXPECT_EQ(screen->focusWidget(), on(screen.get(), QStringLiteral("seriNumarasi")));
    EXPECT_EQ(caption(9), QStringLiteral("SU\r\n2,50"));
    EXPECT_EQ(caption(10), QStringLiteral("AYRAN\r\n4,00"));

    // The reopened screen sells at the first price again.
    scan(QStringLiteral("6"));
    EXPECT_EQ(total(), QStringLiteral("4,00"));

    // The tile again while the screen is shown only raises it: the sale stays, nothing is loaded.
    screen->quickSaleGrid()->showPage(5);
    buttonLoads.reset();
    pressTile(2);
    EXPECT_EQ(buttonLoads.count(), 0);
    EXPECT_EQ(cartRows(), 1);
    EXPECT_EQ(screen->quickSaleGrid()->currentPage(), 5);
}

TEST_F(SaleScreenOpeningTest, OpeningOverAHundredThousandProductsRunsTheButtonQueryOnce)
{
    {
        // One transaction of one prepared insert; a product on each of the 448 buttons.
        QSqlDatabase connection = Database::connection();
        ASSERT_TRUE(connection.transaction());
        QSqlQuery insert(connection);
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, "
                                                  "BirimSatisFiyati2, HIZLIBUTON_NO) VALUES (?, ?, ?, ?, ?)")));
        for (int i = 1; i <= 100000; ++i) {
            const bool onButton = i % 200 == 0 && i / 200 + 1 <= 449;
            insert.bindValue(0, QStringLiteral("ÜRÜN %1").arg(i));
            insert.bindValue(1, QString::number(1000000 + i));
            insert.bindValue(2, qint64(i) * 100);
            insert.bindValue(3, qint64(i) * 120);
            insert.bindValue(4, onButton ? QString::number(i / 200 + 1) : QString());
            ASSERT_TRUE(insert.exec());
        }
        ASSERT_TRUE(connection.commit());
    }
    {
        // The first start: the construction and the first showing load the buttons once.
        StatementCounter buttonLoads(Database::connection(), ButtonQuery);
        ASSERT_TRUE(buttonLoads.isWatching());
        start();
        EXPECT_EQ(buttonLoads.count(), 1);
        EXPECT_EQ(caption(449), QStringLiteral("ÜRÜN 89600\r\n896,00"));
    }
    testPrompt().setNextAnswer(true);
    pressOnSaleScreen(QStringLiteral("sSpeedButton1"));
    ASSERT_FALSE(screen->isVisible());

    StatementCounter buttonLoads(Database::connection(), ButtonQuery);
    ASSERT_TRUE(buttonLoads.isWatching());
    pressTile(2);
    EXPECT_EQ(buttonLoads.count(), 1);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(caption(2), QStringLiteral("ÜRÜN 200\r\n2,00"));
    EXPECT_EQ(caption(449), QStringLiteral("ÜRÜN 89600\r\n896,00"));
    EXPECT_EQ(testPrompt().shown().size(), 1) << testPrompt().texts().join(" | ").toStdString(); // "KAPAT"
}

TEST_F(SaleScreenOpeningTest, EscOnTheSaleScreenClosesTheActiveBackOfficeWindow)
{
    start();
    testPrompt().setNextAnswer(true);
    pressOnSaleScreen(QStringLiteral("sSpeedButton1"));

    // The stock entry tile opens the real stock entry window inside the main window.
    pressTile(0);
    auto* entry = form->findChild<TFormUrunKayit*>(QStringLiteral("FormUrunKayit"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(entry->parentWidget()->isMaximized());
    EXPECT_FALSE(on(form.get(), QStringLiteral("sPanel0"))->isVisible());

    form->MenuUrunSatisClick(); // as the sale tile does
    ASSERT_TRUE(screen->isVisible());
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QTest::keyClick(on(screen.get(), QStringLiteral("seriNumarasi")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(form->findChild<TFormUrunKayit*>(QStringLiteral("FormUrunKayit")), nullptr);
    EXPECT_TRUE(on(form.get(), QStringLiteral("sPanel0"))->isVisible());
    EXPECT_FALSE(on(form.get(), QStringLiteral("mdiArea"))->isVisible());

    // With no back-office window open, Esc does nothing.
    QTest::keyClick(on(screen.get(), QStringLiteral("seriNumarasi")), Qt::Key_Escape);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(SaleScreenOpeningTest, ACashiersKapatEndsTheProgramThroughTheMainWindow)
{
    start();
    session = Session{QStringLiteral("AYŞE"), QStringLiteral("Kasiyer 1")};
    QSignalSpy ending(form.get(), &TMdiForm::programEndRequested);
    testPrompt().setNextAnswer(false);
    pressOnSaleScreen(QStringLiteral("sSpeedButton1"));
    EXPECT_EQ(ending.count(), 0);
    testPrompt().setNextAnswer(true);
    pressOnSaleScreen(QStringLiteral("sSpeedButton1"));
    EXPECT_EQ(ending.count(), 1);
}
