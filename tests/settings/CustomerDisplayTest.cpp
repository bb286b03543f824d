// The customer display on a second screen. This program runs on the offscreen platform with two screens,
// the till's 1366 × 768 and the customer's 1920 × 1080 to its right (two-screens.json).
#include "../shell/ProgramDatabase.h"

#include "data/AdvertStore.h"
#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/CashierSale.h"
#include "settings/CustomerDisplay.h"
#include "settings/Unit2.h"
#include "settings/UnitREKLAM.h"
#include "shell/Mdiunit.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/ShopSeed.h"
#include "users/logic/AccountStore.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// The customer's monitor as the test platform places it: right of the 1366-wide till screen, at
// its full 1920 × 1080.
const QRect kSecondScreen(1366, 0, 1920, 1080);

class CustomerDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With a single screen the tests skip rather than fail, since nothing could open.
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=offscreen:configfile=two-screens.json (ctest sets it)";
        // Removing the settings file makes each test start from default settings.
        QFile::remove(SettingsStore().filePath());
        QDir::setCurrent(db.folder());
        // The name of producer 1 is what the display shows as its heading in sLabelFX2.
        ProgramDatabase::exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = 'Deniz Market' WHERE UreticiNo = 1"));
        // Raw prices count ten-thousandths: Çay sells at 12,50 and Ekmek at 2,50.
        ShopSeed(Database::connection())
            .product(QStringLiteral("Çay"))
            .barcode(QStringLiteral("8690001"))
            .price(Currency::fromRaw(125000))
            .add();
        ShopSeed(Database::connection())
            .product(QStringLiteral("Ekmek"))
            .barcode(QStringLiteral("8690003"))
            .price(Currency::fromRaw(25000))
            .add();
    }

    void TearDown() override
    {
        // The display is destroyed before the sale screen it was given. Pending deferred deletions
        // are then flushed, so no window carries into the next test.
        display.reset();
        screen.reset();
        flushDeletes();
    }

    // The till must be the active window with focus in the barcode box, because later checks
    // confirm that the display never moves either.
    TFormUrunSatis& showSaleScreen()
    {
        screen = std::make_unique<TFormUrunSatis>(Database::connection(), session);
        screen->showMaximized();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        part<QLineEdit>(screen.get(), "seriNumarasi")->setFocus();
        return *screen;
    }

    void scan(const QString& barcode)
    {
        // Typing a barcode and pressing Enter adds one line to the sale.
        type(screen.get(), "seriNumarasi", barcode);
        pressEnter(screen.get(), "seriNumarasi");
    }

    // Creates RESIMLER/REKLAM under the database folder. Names ending in jpg, jpeg or png get real
    // images; any other name gets a file holding only a GIF header, which exists but does not
    // load.
    void makeAdverts(const QStringList& names)
    {
        QDir(db.folder()).mkpath(QStringLiteral("RESIMLER/REKLAM"));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        for (const QString& name : names) {
            const QString path = db.folder() + QStringLiteral("/RESIMLER/REKLAM/") + name;
            const QString suffix = QFileInfo(name).suffix().toLower();
            if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
                ASSERT_TRUE(image.save(path, "JPEG"));
            else if (suffix == QLatin1String("png"))
                ASSERT_TRUE(image.save(path, "PNG"));
            else {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("GIF89a");
            }
        }
    }

    TForm2* openDisplay()
    {
        // The display is built from the database connection and the shop folder, which holds the
        // advert pictures.
        display = std::make_unique<CustomerDisplay>(Database::connection(), db.folder());
        // The sale screen is attached only when one was shown, so tests without a till still get a
        // display.
        if (screen)
            display->setSaleScreen(screen.get());
        EXPECT_TRUE(display->open());
        return display->window();
    }

    ProgramDatabase db;
    Session session;
    std::unique_ptr<TFormUrunSatis> screen;
    std::unique_ptr<CustomerDisplay> display;
};

} // namespace

TEST_F(CustomerDisplayTest, SitsOnTheSecondScreenShowsTheSaleAndLeavesTheFocusAtTheTill)
{
    makeAdverts({QStringLiteral("a.jpg")});
    TFormUrunSatis& till = showSaleScreen();
    QWidget* barcode = part(&till, "seriNumarasi");
    ASSERT_EQ(till.focusWidget(), barcode);
    // The active window is noted so the test can show that opening the display and scanning never
    // take activation from the till.
    QWidget* active = QApplication::activeWindow();

    TForm2* window = openDisplay();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), kSecondScreen);
    EXPECT_EQ(window->screen()->geometry(), kSecondScreen);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(till.focusWidget(), barcode);
    EXPECT_EQ(QApplication::activeWindow(), active);
    EXPECT_EQ(part<QLabel>(window, "sLabelFX2")->text(), QStringLiteral("Deniz Market"));
    EXPECT_EQ(part<QLabel>(window, "sLabelFX1")->text(), QStringLiteral("HOŞGELDİNİZ"));
    // Between sales the advert fills the screen.
    EXPECT_FALSE(window->showsSaleLayout());
    // Before any sale, the picture label covers the whole 1920 × 1080.
    EXPECT_EQ(part(window, "sImage1")->geometry(), QRect(0, 0, 1920, 1080));

    // Çay at 12,50 plus Ekmek twice at 2,50 gives the 17,50 checked below.
    scan(QStringLiteral("8690001"));
    scan(QStringLiteral("8690003"));
    scan(QStringLiteral("8690003"));
    EXPECT_EQ(till.focusWidget(), barcode);
    EXPECT_EQ(QApplication::activeWindow(), active);
    EXPECT_TRUE(window->showsSaleLayout());
    // These are the layout figures for a 1920 × 1080 display: the 902-wide panel at the left, the
    // 1018-wide picture from x = 902, and a total strip 105 high.
    EXPECT_EQ(part(window, "Panel1")->geometry(), QRect(0, 0, 902, 1080));
    EXPECT_EQ(part(window, "sImage1")->geometry(), QRect(902, 0, 1018, 1080));
    EXPECT_EQ(part(window, "sPanel466")->height(), 105);
    const QString total = part<QLabel>(&till, "labelToplamTutar")->text();
    EXPECT_EQ(total, QStringLiteral("17,50"));
    EXPECT_EQ(part<QLabel>(window, "labelToplamTutar")->text(), total);

    auto* grid = part<QTableView>(window, "DBGrid1");
    QAbstractItemModel* cart = grid->model();
    ASSERT_EQ(cart->rowCount(), 3);
    QStringList titles;
    for (int c = 0; c < cart->columnCount(); ++c)
        titles << cart->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({"S.No", "Stok Adı", "Miktar", "Fiyat", "Tutar"}));
    // Rows come newest first, so row 0 is the second Ekmek and row 2 is the Çay at 12,50.
    EXPECT_EQ(cart->index(0, 1).data().toString(), QStringLiteral("Ekmek")); // newest first
    EXPECT_EQ(cart->index(0, 0).data().toLongLong(), 1);                     // the receipt number
    EXPECT_EQ(cart->index(2, 4).data().toString(), QStringLiteral("12,50"));
    // The name column keeps its full 437 because the figures fit their columns.
    EXPECT_EQ(grid->columnWidth(1), 437);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 0);

    // What the customer sees: the red total panel carries the total in white.
    const QImage shot = window->grab().toImage();
    // Setting KARVEN_WALK_GRABS to a folder saves the screenshot there.
    const QString keep = qEnvironmentVariable("KARVEN_WALK_GRABS");
    if (!keep.isEmpty())
        shot.save(keep + QStringLiteral("/customer-display-sale.png"));
    EXPECT_EQ(shot.size(), QSize(1920, 1080));
    QLabel* totalLabel = part<QLabel>(window, "labelToplamTutar");
    const QRect totalArea(totalLabel->mapTo(window, QPoint(0, 0)), totalLabel->size());
    int red = 0;
    int white = 0;
    // Every second pixel in each direction is sampled over the total label. A pixel counts as
    // white when all three channels are over 200, so near-white edge pixels of the digits count
    // too.
    for (int y = totalArea.top(); y <= totalArea.bottom(); y += 2) {
        for (int x = totalArea.left(); x <= totalArea.right(); x += 2) {
            const QColor pixel = shot.pixelColor(x, y);
            red += pixel == QColor(Qt::red);
            white += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 20) << "the total's digits";
    EXPECT_FALSE(part<QLabel>(window, "sImage1")->pixmap().isNull());
}

TEST_F(CustomerDisplayTest, AdvertsOfTheFourKindsShowInTurnAndTheCartChoosesTheLayout)
{
    makeAdverts({"a.jpg", "b.PNG", "c.gif", "d.Jpeg", "e.jpg.txt"});
    showSaleScreen();
    TForm2* window = openDisplay();
    ASSERT_NE(window, nullptr);
    // Only a.jpg, b.PNG and d.Jpeg are stored: c.gif and e.jpg.txt are not among the kinds listed.
    EXPECT_EQ(AdvertStore(Database::connection()).paths().size(), 3);

    QStringList shown;
    for (int tick = 0; tick < 4; ++tick) {
        // Timer9Timer is called directly to advance one slide without waiting on the real timer.
        window->Timer9Timer();
        shown << QFileInfo(window->slideshow().currentPath()).fileName();
    }
    EXPECT_EQ(shown, QStringList({"a.jpg", "b.PNG", "d.Jpeg", "a.jpg"}));
    EXPECT_FALSE(window->showsSaleLayout());

    scan(QStringLiteral("8690001"));
    // A tick with a line in the cart switches to the sale layout.
    window->Timer9Timer();
    EXPECT_TRUE(window->showsSaleLayout());
    // The cart emptied: the sale screen just showed the sale, the next tick goes back to the advert.
    screen->sale().clear();
    EXPECT_TRUE(window->showsSaleLayout());
    window->Timer9Timer();
    EXPECT_FALSE(window->showsSaleLayout());
}

// A picture whose path is longer than the advert list holds is left out; the others still show.
TEST_F(CustomerDisplayTest, AnAdvertNameTooLongForTheListIsSkippedAndTheOthersShow)
{
    const QString prefix = db.folder() + QStringLiteral("/RESIMLER/REKLAM/");
    // The stem is sized so that prefix, stem and ".jpg" come to exactly one character over
    // MaxPathLength.
    const qsizetype stem = AdvertStore::MaxPathLength + 1 - prefix.size() - 4;
    ASSERT_GT(stem, 0);
    // The name itself must stay within 255 characters or the file could not be created at all.
    ASSERT_LE(stem + 4, 255) << "the test folder's path is too long for a file name to pass the limit";
    const QString longName = QString(stem, QLatin1Char('r')) + QStringLiteral(".jpg");
    makeAdverts({QStringLiteral("a.jpg"), longName, QStringLiteral("b.png")});
    showSaleScreen();
    testPrompt().clear();
    TForm2* window = openDisplay();
    ASSERT_NE(window, nullptr);
    // A skipped file raises no prompt; if one appears, its texts are printed.
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(u'|').toStdString();
    EXPECT_EQ(AdvertStore(Database::connection()).paths().size(), 2);
    QStringList shown;
    for (int tick = 0; tick < 3; ++tick) {
        window->Timer9Timer();
        shown << QFileInfo(window->slideshow().currentPath()).fileName();
    }
    EXPECT_EQ(shown, QStringList({"a.jpg", "b.png", "a.jpg"}));
}

TEST_F(CustomerDisplayTest, PriceModeAndEveryCartChangeRefreshTheDisplay)
{
    // Süt has 20,00 as its first price and 30,00 as its second.
    ShopSeed(Database::connection())
        .product(QStringLiteral("Süt"))
        .barcode(QStringLiteral("8690009"))
        .price(Currency::fromRaw(200000))
        .secondPrice(Currency::fromRaw(300000))
        .add();
    TFormUrunSatis& till = showSaleScreen();
    TForm2* window = openDisplay();
    QLabel* total = part<QLabel>(window, "labelToplamTutar");
    scan(QStringLiteral("8690009"));
    EXPECT_EQ(total->text(), QStringLiteral("20,00"));
    // Switching price mode reprices the line already in the cart, and the display shows 30,00
    // without waiting for a tick.
    tap(&till, "sSpeedButton17"); // price mode
    EXPECT_EQ(total->text(), QStringLiteral("30,00"));
    EXPECT_EQ(part<QTableView>(window, "DBGrid1")->model()->index(0, 3).data().toString(), QStringLiteral("30,00"));
    scan(QStringLiteral("8690009"));
    // The second scan at the second price gives 2 × 30,00 = 60,00 over two rows.
    EXPECT_EQ(total->text(), QStringLiteral("60,00"));
    EXPECT_EQ(part<QTableView>(window, "DBGrid1")->model()->rowCount(), 2);
    // Clearing the sale empties the grid and zeroes the total at once.
    till.sale().clear();
    EXPECT_EQ(total->text(), QStringLiteral("0,00"));
    EXPECT_EQ(part<QTableView>(window, "DBGrid1")->model()->rowCount(), 0);
}

TEST_F(CustomerDisplayTest, OneDisplayAtMostAndGoneWithItsMonitorOrItsCloseRequest)
{
    makeAdverts({"a.jpg"});
    TFormUrunSatis& till = showSaleScreen();
    TForm2* window = openDisplay();
    ASSERT_TRUE(display->isOpen());
    // A second open returns true and reuses the window; counting the top-level TForm2 widgets
    // shows that only one exists.
    EXPECT_TRUE(display->open());
    EXPECT_EQ(display->window(), window); // reused
    int displays = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        displays += qobject_cast<TForm2*>(w) != nullptr;
    EXPECT_EQ(displays, 1);

    // The customer's monitor unplugged.
    ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
    QPointer<TForm2> gone = window;
    display->monitorsChanged();
    EXPECT_FALSE(display->isOpen());
    EXPECT_TRUE(gone.isNull());
    scan(QStringLiteral("8690001")); // nothing writes to a display that is gone
    EXPECT_FALSE(display->open());   // one monitor: nothing opens
    // Real metrics are restored so that openDisplay sees two screens again.
    ScreenMetrics::resetForTesting();

    window = openDisplay();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(AdvertStore(Database::connection()).paths().size(), 1);
    // Closing the window itself closes the display and clears the stored advert paths.
    window->close(); // a close request to the window itself
    flushDeletes();
    EXPECT_FALSE(display->isOpen());
    EXPECT_TRUE(AdvertStore(Database::connection()).paths().isEmpty());
    // The till keeps working alone: the Çay scanned earlier at 12,50 plus Ekmek at 2,50 gives
    // 15,00.
    scan(QStringLiteral("8690003"));
    EXPECT_EQ(part<QLabel>(&till, "labelToplamTutar")->text(), QStringLiteral("15,00"));
}

TEST_F(CustomerDisplayTest, AMissingAdvertFolderIsToldAndTheDisplayStillOpens)
{
    TForm2* window = openDisplay();
    ASSERT_NE(window, nullptr);
    // No advert folder was made, so exactly one prompt names it, with native separators. The
    // display still opens with the 5000 ms default and a blank picture.
    ASSERT_EQ(testPrompt().texts().size(), 1);
    EXPECT_EQ(testPrompt().texts().at(0), QStringLiteral("\"") + QDir::toNativeSeparators(db.folder()) +
                                              QStringLiteral("/RESIMLER/REKLAM\" Klasör bulunmamaktadır. Lütfen "
                                                             "Oluşturunuz."));
    EXPECT_EQ(window->slideInterval(), 5000);
    window->Timer9Timer();
    EXPECT_EQ(part<QLabel>(window, "sImage1")->pixmap().isNull(), true); // blank from the first tick
}

TEST_F(CustomerDisplayTest, MainWindowOpensItAtStartWhenSwitchedOnAndAfterTheSignInsEvet)
{
    makeAdverts({"a.jpg"});
    // With IkinciEkran set to "Aktif", TMdiForm opens the display while it is built. Leaving the
    // scope destroys it, and the Form2 window goes with it.
    ASSERT_TRUE(settings::IkinciEkran.set(QStringLiteral("Aktif")));
    {
        TMdiForm main(session);
        EXPECT_TRUE(main.ikinciEkran());
        ASSERT_NE(main.customerDisplay().window(), nullptr);
        EXPECT_EQ(main.customerDisplay().window()->geometry(), kSecondScreen);
    }
    EXPECT_EQ(topLevel("Form2"), nullptr);

    ASSERT_TRUE(settings::IkinciEkran.set(QStringLiteral("Pasif")));
    AccountStore accounts{HashCost::lowest()}; // the program's cost would only slow the test
    ASSERT_TRUE(accounts.save(kAdministratorSlot, {QStringLiteral("patron"), QStringLiteral("patron-parola"),
                                                   securityQuestions().first(), QStringLiteral("Pamuk")}));
    TMdiForm main(session);
    EXPECT_FALSE(main.ikinciEkran());
    main.show();
    // Timer1Timer is called directly to bring up the sign-in form.
    main.Timer1Timer();
    QWidget* signIn = topLevel("formSifreGirisi");
    ASSERT_NE(signIn, nullptr);
    choose(part<QComboBox>(signIn, "Combotur"), kAdministratorSlot);
    type(signIn, "tkAdi", QStringLiteral("patron"));
    type(signIn, "tsifre", QStringLiteral("patron-parola"));
    // The answer to the prompt shown after sign-in when a second screen is found.
    testPrompt().setNextAnswer(true); // "İKİNCİ EKRAN ALGILANDI …": Evet
    click(signIn, "BitBtn1");
    flushDeletes();
    EXPECT_TRUE(main.ikinciEkran());
    ASSERT_NE(main.customerDisplay().window(), nullptr);
    EXPECT_EQ(main.customerDisplay().window()->geometry(), kSecondScreen);
}

// With no interval stored the seconds box starts empty, so what is typed is what is stored; a stored
// interval shows as it was typed.
TEST_F(CustomerDisplayTest, TheSecondsBoxShowsTheStoredIntervalOrNothing)
{
    display = std::make_unique<CustomerDisplay>(Database::connection(), db.folder());
    QWidget settingsWindow;
    settingsWindow.setObjectName(QStringLiteral("formUreticiBilgileriD"));
    settingsWindow.show();
    // Each stored value, empty or with leading zeros, shows unchanged. Typing "1a2" at the end
    // keeps only the digits.
    for (const char* stored : {"", "007"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(settings::IkinciEkranSure.set(QString::fromLatin1(stored)));
        TFormREKLAM* window = TFormREKLAM::open(*display, &settingsWindow);
        QLineEdit* seconds = part<QLineEdit>(window, "sEdit2");
        EXPECT_EQ(seconds->text(), QString::fromLatin1(stored));
        seconds->setCursorPosition(int(seconds->text().size()));
        typeInto(seconds, QStringLiteral("1a2"));
        EXPECT_EQ(seconds->text(), QString::fromLatin1(stored) + QStringLiteral("12"));
        click(window, "kapat");
        flushDeletes();
    }
    // Neither opening nor closing the settings window raises a prompt.
    EXPECT_TRUE(testPrompt().texts().isEmpty());
}

TEST_F(CustomerDisplayTest, TheSwitchOpensAndClosesTheDisplayAndTheSecondsRetimeIt)
{
    makeAdverts({"a.jpg", "b.png"});
    showSaleScreen();
    display = std::make_unique<CustomerDisplay>(Database::connection(), db.folder());
    display->setSaleScreen(screen.get());
    QWidget settingsWindow;
    settingsWindow.setObjectName(QStringLiteral("formUreticiBilgileriD"));
    settingsWindow.show();

    TFormREKLAM* window = TFormREKLAM::open(*display, &settingsWindow);
    // The settings window disables its parent until it closes.
    EXPECT_FALSE(settingsWindow.isEnabled());
    EXPECT_FALSE(window->switchOn());
    // Turning the switch on stores "Aktif" and opens the display on the second screen without a
    // prompt.
    click(window, "sSlider1");
    EXPECT_TRUE(window->switchOn());
    EXPECT_EQ(settings::IkinciEkran.value(), QStringLiteral("Aktif"));
    ASSERT_TRUE(display->isOpen());
    EXPECT_EQ(display->window()->geometry(), kSecondScreen);
    EXPECT_TRUE(testPrompt().texts().isEmpty());

    QLineEdit* seconds = part<QLineEdit>(window, "sEdit2");
    seconds->clear();
    typeInto(seconds, QStringLiteral("1a2"));
    EXPECT_EQ(seconds->text(), QStringLiteral("12"));
    click(window, "sBitBtn1");
    EXPECT_EQ(settings::IkinciEkranSure.value(), QStringLiteral("12"));
    // 12 stored seconds retime the open display to 12000 ms at once.
    EXPECT_EQ(display->window()->slideInterval(), 12000);
    EXPECT_EQ(testPrompt().texts().value(0), QStringLiteral("IKINCI EKRAN SÜRESİ BAŞARILI BİR ŞEKİLDE KAYDEDİLDİ."));

    // Nothing to save, or a value the timer cannot use: told, nothing written.
    for (const char* bad : {"", "0", "999999"}) {
        testPrompt().clear();
        seconds->setText(QString::fromLatin1(bad));
        click(window, "sBitBtn1");
        ASSERT_EQ(testPrompt().texts().size(), 1) << bad;
        EXPECT_NE(testPrompt().texts().at(0), QStringLiteral("IKINCI EKRAN SÜRESİ BAŞARILI BİR ŞEKİLDE KAYDEDİLDİ."));
        EXPECT_EQ(settings::IkinciEkranSure.value(), QStringLiteral("12")) << bad;
    }

    // Closing the settings makes the slideshow start again from the first picture.
    TForm2* shown = display->window();
    // The first tick shows a.jpg. Closing the settings rewinds the slideshow, so the next tick
    // shows a.jpg again rather than b.png.
    shown->Timer9Timer();
    EXPECT_TRUE(shown->slideshow().currentPath().endsWith(QLatin1String("a.jpg")));
    click(window, "kapat");
    flushDeletes();
    EXPECT_TRUE(settingsWindow.isEnabled());
    shown->Timer9Timer();
    EXPECT_TRUE(shown->slideshow().currentPath().endsWith(QLatin1String("a.jpg")));

    // Reopened: the switch shows on and the seconds stored; off closes the display, also one the sign-in opened.
    window = TFormREKLAM::open(*display, &settingsWindow);
    EXPECT_TRUE(window->switchOn());
    EXPECT_EQ(part<QLineEdit>(window, "sEdit2")->text(), QStringLiteral("12"));
    testPrompt().clear();
    // Turning the switch off stores "Pasif", closes the display and raises exactly one prompt.
    click(window, "sSlider1");
    EXPECT_FALSE(window->switchOn());
    EXPECT_FALSE(display->isOpen());
    EXPECT_EQ(settings::IkinciEkran.value(), QStringLiteral("Pasif"));
    EXPECT_EQ(testPrompt().texts(), QStringList{"IKINCI EKRAN BAŞARILI BİR ŞEKİLDE DEVRE DIŞI BIRAKILDI."});
    // A scan after the display has closed must not reach the deleted window.
    scan(QStringLiteral("8690001"));
    window->close();
    flushDeletes();
}
