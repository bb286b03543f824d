/*
 * Drives the quick-sale grid widget against a test shop database. The fixture seeds products and
 * page settings, points the grid at the database's folder for pictures, and applies a 1366 × 768
 * layout and the stored page look. It then reloads and waits for the background picture reads.
 * Tests find buttons and selector parts by object name and check captions, colours, pictures, cell
 * geometry, page switching and the click, hold and right-press signals. Reload, relabel and
 * single-button operations change buttons in place, and a disabled grid must ignore every kind of
 * press.
 */
#include "quicksale/QuickSaleGrid.h"

#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleSelectorButton.h"
#include "support/Hang.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace karven;

namespace {

// kGreen is what the stored clGreen default reads as; kLime is product 5's own clLime.
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);

// A fresh shop database; its folder is also the folder the picture paths are read from.
class ShopFolder
{
public:
    ShopFolder() { EXPECT_TRUE(m_database.error().isEmpty()) << m_database.error().toStdString(); }

    QSqlDatabase db() const { return m_database.db(); }
    // Picture paths resolve against the directory holding the database file, so pictures written
    // here are the ones the grid finds.
    QString folder() const { return QFileInfo(m_database.path()).path(); }

    void exec(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        // A failed statement is recorded as a failure without stopping the test, so the later
        // checks still run.
        if (!q.exec())
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    void addProduct(const QString& button, const QString& name, qint64 price1Raw, qint64 price2Raw,
                    const QString& picture = {}, const QString& colour = {}) const
    {
        // The button number is passed as text, so rows with "07", "450" or an empty number can be
        // stored.
        test::ShopSeed(db())
            .product(name)
            .price(Currency::fromRaw(price1Raw))
            .secondPrice(Currency::fromRaw(price2Raw))
            .button(button)
            .picture(picture)
            .colour(colour)
            .add();
    }

    void writePicture(const QString& relative, const QColor& colour) const
    {
        // The subfolder is created first, because the save below needs it to exist.
        QDir(folder()).mkpath(QFileInfo(relative).path());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(folder()).filePath(relative)));
    }

private:
    test::TestDatabase m_database;
};

class QuickSaleGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogue of the checks: products on 5 (own picture, own colour) and 30 (neither), a bad
        // colour and a missing picture on 20, and rows whose numbers select no button.
        m_shop.writePicture(QStringLiteral("RESIMLER/5.png"), Qt::yellow);
        // The stored path uses a backslash. The grid resolves it to RESIMLER/5.png in the shop
        // folder, where the picture was just written.
        m_shop.addProduct("5", QStringLiteral("AYRAN"), 125000, 150000, QStringLiteral("RESIMLER\\5.png"),
                          QStringLiteral("clLime"));
        m_shop.addProduct("30", QStringLiteral("SİMİT"), 50000, 60000);
        // "mavi" is no readable colour and YOK.png is never written, so button 20 falls back to
        // the default colour and shows no picture.
        m_shop.addProduct("20", QStringLiteral("ÇAY"), 20000, 25000, QStringLiteral("RESIMLER\\YOK.png"),
                          QStringLiteral("mavi"));
        // These three numbers select no button, so these rows must not appear anywhere on the
        // grid.
        m_shop.addProduct("07", QStringLiteral("SIFIRLI"), 10000, 10000);
        m_shop.addProduct("450", QStringLiteral("DIŞARIDA"), 10000, 10000);
        m_shop.addProduct("", QStringLiteral("BUTONSUZ"), 10000, 10000);
        // In settings row 1 this sets the default button colour to clGreen, empties page 3's title
        // and names page 8.
        m_shop.exec(QStringLiteral("UPDATE PLUBASLIKTUSLARI SET PULUHIZLITUSLAR = 'clGreen', PLU3 = '', "
                                   "PLU8 = 'İÇECEK' WHERE no = 1"));

        // The picture folder, layout and page look are all set before the first reload, so that
        // reload's paths, cells and fallback colour already use them.
        m_grid.setPictureFolder(m_shop.folder());
        m_grid.applyLayout(m_layout);
        m_grid.applyPageLook(loadQuickSalePageLook(m_shop.db()));
        reload();
    }

    // A reload, and the pictures it asked for, read in the background.
    void reload()
    {
        QString error;
        // A failed reload reports through the error text, which the assertion prints.
        ASSERT_TRUE(m_grid.reload(m_shop.db(), &error)) << error.toStdString();
        settle();
    }
    void settle()
    {
        // Waiting until no picture is still being read makes the picture checks stable. If reading
        // does not finish within HangMs, the wait fails the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_grid.picturesLoading(); }, karven::test::HangMs));
    }

    QuickSaleButton* label(int number)
    {
        // Buttons carry the object name "Label" followed by their number, 2 through 449.
        return m_grid.findChild<QuickSaleButton*>(QStringLiteral("Label%1").arg(number));
    }
    QWidget* named(const QString& name) { return m_grid.findChild<QWidget*>(name); }

    // Members are destroyed in reverse order, so the grid goes before the database it read from.
    ShopFolder m_shop;
    QuickSaleLayout m_layout = quickSaleLayout(QSize(1366, 768));
    QuickSaleGrid m_grid;
};

} // namespace

TEST_F(QuickSaleGridTest, EveryButtonShowsWhatItsProductSays)
{
    struct Expected
    {
        QString caption;
        QColor colour;
        bool picture;
    };
    // Button 20 keeps its product's caption while its colour and picture fall back. Every button
    // without a product shows an empty caption in the default green.
    auto expected = [](int number) -> Expected {
        switch (number) {
        case 5:
            return {QStringLiteral("AYRAN\r\n12,50"), kLime, true};
        case 30:
            return {QStringLiteral("SİMİT\r\n5,00"), kGreen, false};
        case 20:
            return {QStringLiteral("ÇAY\r\n2,00"), kGreen, false}; // unreadable colour, missing picture
        default:
            return {QString(), kGreen, false};
        }
    };
    // Walking all 448 buttons catches a product that shows up on the wrong one.
    for (int number = 2; number <= 449; ++number) {
        QuickSaleButton* button = label(number);
        ASSERT_NE(button, nullptr) << number;
        const Expected e = expected(number);
        EXPECT_EQ(button->caption(), e.caption) << number;
        EXPECT_EQ(button->colour(), e.colour) << number;
        EXPECT_EQ(button->hasPicture(), e.picture) << number;
    }
    // The top-left pixel shows the yellow picture written for button 5.
    EXPECT_EQ(label(5)->picture().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(label(5)->picturePath(), QDir(m_shop.folder()).filePath("RESIMLER/5.png"));
}

TEST_F(QuickSaleGridTest, ButtonsStandInTheirCellsOnTheirPages)
{
    struct Case
    {
        int number;
        int page;
        int row;
        int column;
    };
    // Each case gives a button, the page panel that must parent it, and its row and column in the
    // layout.
    for (const Case c : {Case{2, 1, 2, 0}, Case{10, 1, 0, 0}, Case{34, 2, 0, 1}, Case{449, 14, 7, 3}}) {
        QuickSaleButton* button = label(c.number);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget()->objectName(), QStringLiteral("Panel%1").arg(c.page)) << c.number;
        EXPECT_EQ(button->geometry(), m_layout.buttonRect(c.row, c.column)) << c.number;
    }
    // 1366 × 768: buttons 144 × 90 at 145 and 91 pixel steps; every page at the same place right of the selector.
    EXPECT_EQ(label(449)->geometry(), QRect(435, 637, 144, 90));
    // Button 449 at row 7, column 3 lands at 3 × 145 = 435 and 7 × 91 = 637. Each page panel spans
    // 4 × 145 − 1 = 579 by 8 × 91 − 1 = 727.
    for (int p = 1; p <= 14; ++p)
        EXPECT_EQ(named(QStringLiteral("Panel%1").arg(p))->geometry().translated(m_grid.pos()),
                  QRect(787, 0, 579, 727));
    // The selector panel sits left of the pages, in the same band as the last button row.
    EXPECT_EQ(named("sPanel1")->geometry().translated(m_grid.pos()), QRect(677, 637, 107, 90));
    // 12 points at 96 dpi is 12 × 96 / 72 = 16 pixels.
    EXPECT_EQ(label(2)->font().pixelSize(), 16) << "12 points at 96 dpi";

    // buttonNamed also accepts a button's panel and picture names, which are the same names held
    // in its panelName and pictureName properties.
    EXPECT_EQ(m_grid.buttonNamed("sPanel25"), label(2));
    EXPECT_EQ(m_grid.buttonNamed("Image8"), label(2));
    EXPECT_EQ(m_grid.buttonNamed("sPanel464"), label(449));
    EXPECT_EQ(m_grid.buttonNamed("Image455"), label(449));
    EXPECT_EQ(label(7)->property("panelName").toString(), "sPanel30");
    EXPECT_EQ(label(7)->property("pictureName").toString(), "Image21");
}

TEST_F(QuickSaleGridTest, SelectorShowsTitlesColourAndSwitchesPagesAndSets)
{
    m_grid.show();
    auto visiblePages = [this] {
        QList<int> pages;
        for (int p = 1; p <= 14; ++p) {
            if (!named(QStringLiteral("Panel%1").arg(p))->isHidden())
                pages << p;
        }
        return pages;
    };
    // The selector has two sets of page buttons, and only one set is shown at a time. sPanel2
    // belongs to the first set and sPanel19 to the second.
    auto firstSetShown = [this] { return !named("sPanel2")->isHidden() && named("sPanel19")->isHidden(); };
    auto click = [this](const char* name) { QTest::mouseClick(named(QString::fromLatin1(name)), Qt::LeftButton); };

    EXPECT_EQ(visiblePages(), QList<int>{1});
    EXPECT_TRUE(firstSetShown());
    EXPECT_EQ(m_grid.pageTitle(1), "GENEL");
    EXPECT_EQ(m_grid.pageTitle(3), "");
    // The stored PLU8 title appears on page 8's selector button, while page 14 keeps its built-in
    // title.
    EXPECT_EQ(m_grid.findChild<QuickSaleSelectorButton*>("sSpeedButton55")->caption(), "İÇECEK");
    EXPECT_EQ(m_grid.findChild<QuickSaleSelectorButton*>("sSpeedButton49")->caption(), "PULU 14");
    // Every selector panel takes the selector colour, which here is the built-in red.
    for (const char* panel : {"sPanel1", "sPanel2", "sPanel8", "sPanel13", "sPanel19", "sPanel20"})
        EXPECT_EQ(named(panel)->palette().color(QPalette::Window), QColor(255, 0, 0)) << panel;

    QSignalSpy pageChanged(&m_grid, &QuickSaleGrid::pageChanged);
    // Within the first set, sSpeedButton46 shows page 5 and sSpeedButton43 shows page 2.
    click("sSpeedButton46");
    EXPECT_EQ(visiblePages(), QList<int>{5});
    click("sSpeedButton43");
    EXPECT_EQ(visiblePages(), QList<int>{2});
    // sSpeedButton41 switches to the second set and page 8, and sSpeedButton56 later returns to
    // the first set on page 1.
    click("sSpeedButton41");
    EXPECT_FALSE(firstSetShown());
    EXPECT_FALSE(named("sPanel20")->isHidden());
    EXPECT_EQ(visiblePages(), QList<int>{8});
    click("sSpeedButton49");
    EXPECT_EQ(visiblePages(), QList<int>{14});
    click("sSpeedButton56");
    EXPECT_TRUE(firstSetShown());
    EXPECT_EQ(visiblePages(), QList<int>{1});
    // Each of the five clicks changed the page once, including the two set switches.
    EXPECT_EQ(pageChanged.count(), 5);

    // A page asked for by code brings up the set that shows it.
    m_grid.showPage(12);
    // Page 12 lies in the second set, so showing it from code hides the first set.
    EXPECT_FALSE(firstSetShown());
    EXPECT_EQ(visiblePages(), QList<int>{12});
    EXPECT_EQ(m_grid.currentPage(), 12);
}

TEST_F(QuickSaleGridTest, LeftPressClicksRightPressAsksForTheMenu)
{
    m_grid.show();
    m_grid.showPage(2);
    QSignalSpy clicked(&m_grid, &QuickSaleGrid::buttonClicked);
    QSignalSpy menu(&m_grid, &QuickSaleGrid::buttonMenuRequested);
    QSignalSpy selectorMenu(&m_grid, &QuickSaleGrid::selectorMenuRequested);

    QTest::mouseClick(label(37), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    // buttonClicked carries the number of the pressed button.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 37);
    EXPECT_EQ(menu.count(), 0);

    QTest::mouseClick(label(37), Qt::RightButton, {}, QPoint(10, 12));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toInt(), 37);
    // The menu request carries the button number and the press point mapped to global screen
    // coordinates.
    EXPECT_EQ(menu.at(0).at(1).toPoint(), label(37)->mapToGlobal(QPoint(10, 12)));
    EXPECT_EQ(clicked.count(), 1) << "a right press does not sell";

    // A press that leaves the button before release is no click.
    QTest::mousePress(label(38), Qt::LeftButton);
    // The release at (-5, -5) lies outside the button, so no click is emitted.
    QTest::mouseRelease(label(38), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(clicked.count(), 1);

    // A right press on a selector button only asks for the selector menu. The following left press
    // on sSpeedButton45 moves to page 4.
    QTest::mouseClick(named("sSpeedButton45"), Qt::RightButton);
    EXPECT_EQ(selectorMenu.count(), 1);
    EXPECT_EQ(m_grid.currentPage(), 2) << "a right press on a page button switches nothing";
    QTest::mouseClick(named("sSpeedButton45"), Qt::LeftButton);
    EXPECT_EQ(selectorMenu.count(), 1);
    EXPECT_EQ(m_grid.currentPage(), 4);
}

TEST_F(QuickSaleGridTest, RelabelWritesThePriceOfTheModeOnButtonsWithProductsOnly)
{
    // Button 300 has no product, so a hand-set caption shows whether relabel leaves such buttons
    // alone.
    m_grid.blankCaption(300); // an empty button keeps whatever it shows
    m_grid.findChild<QuickSaleButton*>("Label300")->setCaption("ELLE");
    QString error;
    // Relabel rereads prices in the given mode, so AYRAN's 150000 raw shows as 15,00. Colours and
    // pictures are left as they were.
    ASSERT_TRUE(m_grid.relabel(m_shop.db(), QuickSalePriceMode::Second, &error)) << error.toStdString();
    EXPECT_EQ(m_grid.priceMode(), QuickSalePriceMode::Second);
    EXPECT_EQ(label(5)->caption(), QStringLiteral("AYRAN\r\n15,00"));
    EXPECT_EQ(label(30)->caption(), QStringLiteral("SİMİT\r\n6,00"));
    EXPECT_EQ(label(20)->caption(), QStringLiteral("ÇAY\r\n2,50"));
    EXPECT_EQ(label(300)->caption(), "ELLE");
    EXPECT_EQ(label(6)->caption(), "");
    EXPECT_EQ(label(5)->colour(), kLime);
    EXPECT_TRUE(label(5)->hasPicture());

    // Later loads keep to the mode until it is switched back.
    reload();
    // The grid keeps the mode set by relabel, so the reload still shows second prices.
    EXPECT_EQ(label(5)->caption(), QStringLiteral("AYRAN\r\n15,00"));
    ASSERT_TRUE(m_grid.relabel(m_shop.db(), QuickSalePriceMode::First));
    EXPECT_EQ(label(5)->caption(), QStringLiteral("AYRAN\r\n12,50"));
    EXPECT_EQ(label(30)->caption(), QStringLiteral("SİMİT\r\n5,00"));
}

TEST_F(QuickSaleGridTest, SingleButtonOperationsTouchOnlyTheirButton)
{
    // clearPicture removes only the picture; the caption and the own colour stay.
    m_grid.clearPicture(5);
    EXPECT_FALSE(label(5)->hasPicture());
    EXPECT_EQ(label(5)->caption(), QStringLiteral("AYRAN\r\n12,50"));
    EXPECT_EQ(label(5)->colour(), kLime);

    m_grid.blankCaption(30);
    EXPECT_EQ(label(30)->caption(), "");

    // Button 5 takes the empty look, while button 20 is untouched.
    m_grid.clearButton(5);
    EXPECT_EQ(label(5)->caption(), "");
    EXPECT_EQ(label(5)->colour(), kGreen) << "the empty look takes the configured default colour";
    EXPECT_EQ(label(20)->caption(), QStringLiteral("ÇAY\r\n2,00"));

    QuickSaleButtonProduct product;
    product.number = 6;
    product.name = QStringLiteral("KEK");
    // Only the first price is set, and the grid is still in first-price mode, so the caption shows
    // 3,00.
    product.price1 = Currency::fromUnits(3);
    product.picturePath = QStringLiteral("RESIMLER\\5.png");
    product.colourText = QStringLiteral("clRed");
    // setButton resolves the picture and may start a background read, which settle waits for.
    m_grid.setButton(product);
    settle();
    EXPECT_EQ(label(6)->caption(), QStringLiteral("KEK\r\n3,00"));
    EXPECT_EQ(label(6)->colour(), QColor(255, 0, 0));
    EXPECT_TRUE(label(6)->hasPicture());

    // 0, 1 and 450 name no button, so these calls must change nothing.
    for (int none : {0, 1, 450}) {
        m_grid.clearButton(none);
        m_grid.blankCaption(none);
        m_grid.clearPicture(none);
    }
    EXPECT_EQ(label(20)->caption(), QStringLiteral("ÇAY\r\n2,00"));
}

TEST_F(QuickSaleGridTest, ReloadFollowsTheCatalogueAndReadsPicturesOnce)
{
    // Product 5 moves to button 6 with the same picture file, and decodes are counted before the
    // reload.
    const int decoded = m_grid.pictureCache().decodeCount();
    m_shop.exec("UPDATE Urunler SET HIZLIBUTON_NO = '6' WHERE HIZLIBUTON_NO = '5'");
    m_shop.exec("UPDATE Urunler SET UrunAdi = 'SİMİT BÜYÜK', URUN_RESIM = '' WHERE HIZLIBUTON_NO = '30'");
    reload();
    EXPECT_EQ(label(5)->caption(), "");
    EXPECT_FALSE(label(5)->hasPicture()) << "a button whose product left shows the empty look";
    EXPECT_EQ(label(5)->colour(), kGreen);
    EXPECT_EQ(label(6)->caption(), QStringLiteral("AYRAN\r\n12,50"));
    EXPECT_TRUE(label(6)->hasPicture());
    EXPECT_EQ(label(30)->caption(), QStringLiteral("SİMİT BÜYÜK\r\n5,00"));
    // The moved product's picture is the same unchanged file, so the cache serves it without a new
    // decode.
    EXPECT_EQ(m_grid.pictureCache().decodeCount(), decoded) << "an unchanged picture is not read again";
}

TEST_F(QuickSaleGridTest, DefaultColourCoversEveryPanelUntilTheNextLoad)
{
    // The new default colour repaints every button, including those with their own colour.
    m_grid.applyDefaultColour(QColor(128, 0, 128));
    EXPECT_EQ(label(5)->colour(), QColor(128, 0, 128));
    EXPECT_EQ(label(300)->colour(), QColor(128, 0, 128));
    reload();
    // The reload gives button 5 back its own lime. Empty button 300 keeps the applied default
    // rather than the stored clGreen.
    EXPECT_EQ(label(5)->colour(), kLime);
    EXPECT_EQ(label(300)->colour(), QColor(128, 0, 128));
}

TEST_F(QuickSaleGridTest, ScreenshotOfTheFirstPage)
{
    m_grid.show();
    const QImage shot = m_grid.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The image is saved only when the environment variable names a folder.
    const QString out = qEnvironmentVariable("KARVEN_SCREENSHOT_DIR");
    if (!out.isEmpty())
        shot.save(QDir(out).filePath("quickgrid.png"));
    // Button 5 stands in row 2, column 3 of page 1: its picture shows behind the caption.
    const QRect five = label(5)->geometry().translated(named("Panel1")->pos());
    EXPECT_EQ(shot.pixelColor(five.left() + 6, five.top() + 6), QColor(Qt::yellow));
    const QRect six = label(6)->geometry().translated(named("Panel1")->pos());
    // Six pixels inside empty button 6 show the default green.
    EXPECT_EQ(shot.pixelColor(six.left() + 6, six.top() + 6), kGreen);
}

namespace {

// A grid whose buttons' hold ends at the next turn of the event loop, without waiting: a hold time of zero.
std::unique_ptr<QuickSaleGrid> gridHeldAtOnce()
{
    // The buttons take the hold interval while the grid is built. Setting it to zero only around
    // construction, then restoring it, leaves other widgets and tests at the normal interval.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int holdTime = hints->mousePressAndHoldInterval();
    hints->setMousePressAndHoldInterval(0);
    auto grid = std::make_unique<QuickSaleGrid>();
    hints->setMousePressAndHoldInterval(holdTime);
    grid->show();
    return grid;
}

} // namespace

TEST(QuickSaleGridTouch, AHeldPressAsksForTheMenuAndSellsNothing)
{
    const std::unique_ptr<QuickSaleGrid> held = gridHeldAtOnce();
    QuickSaleGrid& grid = *held;
    QSignalSpy clicked(&grid, &QuickSaleGrid::buttonClicked);
    QSignalSpy menu(&grid, &QuickSaleGrid::buttonMenuRequested);
    QSignalSpy selectorMenu(&grid, &QuickSaleGrid::selectorMenuRequested);

    QWidget* button = grid.findChild<QWidget*>("Label9");
    // Processing events lets the zero-length hold fire before the release. The hold asks for the
    // menu, so the release sells nothing.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toInt(), 9);
    EXPECT_EQ(clicked.count(), 0);

    // Holding a selector button asks for the selector menu and leaves page 1 shown.
    QWidget* selector = grid.findChild<QWidget*>("sSpeedButton43");
    QTest::mousePress(selector, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseRelease(selector, Qt::LeftButton);
    EXPECT_EQ(selectorMenu.count(), 1);
    EXPECT_EQ(grid.currentPage(), 1) << "a held page button switches nothing";
}

// A window kept disabled (under a tool window, or a cashier's main window with its tiles) takes no touch: neither a
// click nor a held press nor a right press reaches the grid's buttons until it is enabled again.
TEST(QuickSaleGridTouch, ADisabledGridTakesNoTouch)
{
    const std::unique_ptr<QuickSaleGrid> held = gridHeldAtOnce();
    QuickSaleGrid& grid = *held;
    QSignalSpy clicked(&grid, &QuickSaleGrid::buttonClicked);
    QSignalSpy menu(&grid, &QuickSaleGrid::buttonMenuRequested);
    QWidget* button = grid.findChild<QWidget*>("Label9");
    ASSERT_NE(button, nullptr);

    // While the grid is disabled, a click, a held press and a right press must all emit nothing.
    grid.setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents(); // the hold's time has passed
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(menu.count(), 0);

    // Pressed while enabled and disabled before the hold ends: no menu, and the release clicks nothing.
    grid.setEnabled(true);
    // Disabling between the press and the hold must drop both the pending hold and the release's
    // click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    grid.setEnabled(false);
    QCoreApplication::processEvents();
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(menu.count(), 0);

    // Once enabled again, a plain click gets through, so the earlier presses left no stuck state.
    grid.setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
}
