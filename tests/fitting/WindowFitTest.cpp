// Every window of the program at 1024×768, 1366×768 and 1920×1080, opened as its user opens it over a shop
// holding the largest figures the bounds allow and long Turkish names: no label, box, button, grid cell or
// column title may show a figure, or a fixed caption, wider than its content area. The shop is a busy one
// too: every list is longer than its grid, so the grids scroll; the back office is reached by closing the
// sale screen, so the low-stock banner takes its room; the customer display also stands on a 1024×768
// screen beside the till; every window lies inside the monitor it opens on.
//
// A new window joins with one entry in windowsUnderTest() below: its name and a function that opens it the
// way its user does (a tile of the main window, a button of the sale screen) on the Till, fills it with the
// largest figures it can show and returns it. The function returns nullptr (and fails) when the window did
// not open. Set KARVEN_WALK_GRABS to a folder to keep a picture of every window at every size.
#include "LargestShop.h"
#include "support/TestEnvironment.h"
#include "support/TextFitCheck.h"

#include "catalogue/CatalogueListWindow.h"
#include "catalogue/UnitExcelAktar.h"
#include "catalogue/UnitFiyatDegisiklikleri.h"
#include "catalogue/UnitUrunBilgileriD.h"
#include "catalogue/UnitUrunKayit.h"
#include "customers/UnitAylikOdemeler.h"
#include "customers/UnitMasrafGiderler.h"
#include "customers/UnitMusteriKayit.h"
#include "customers/UnitSatisAyrintilari.h"
#include "customers/UnitUrunSatisIptali.h"
#include "customers/UnitYapilmisOdemeler.h"
#include "data/ParkedCartStore.h"
#include "platform/ScreenMetrics.h"
#include "platform/ScreenScaling.h"
#include "platform/SettingsStore.h"
#include "platform/TextFit.h"
#include "platform/ui/TextFitting.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"
#include "sale/UnitUrunSatis.h"
#include "settings/CustomerDisplay.h"
#include "settings/Unit2.h"
#include "settings/UnitAyarlar.h"
#include "settings/UnitREKLAM.h"
#include "settings/UnitTASARIMDIZAYN.h"
#include "settings/logic/CustomerDisplayLogic.h"
#include "shell/Mdiunit.h"
#include "shell/logic/LowStock.h"
#include "spreadsheet/WorkbookWriter.h"
#include "users/UnitSifreDegisimi.h"
#include "users/UnitSifreGiris.h"
#include "users/UnitSifremiUnuttum.h"
#include "users/logic/AccountStore.h"
#include "users/logic/ShopCashierFlags.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace karven::test {
namespace {

// Outside an event loop, objects passed to deleteLater are only destroyed when DeferredDelete
// events are sent explicitly. Four rounds of sending and processing also catch deletions that are
// posted while earlier ones are handled, such as a closed window whose children are in turn
// deleted later.
void flushDeletes()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The program as it runs at the till: the main window and the sale screen over the largest shop.
class Till
{
public:
    // The order matters: the shop's rows and name are in the database, and the test screen is set,
    // before either window is built, so anything they read at construction already sees the walked
    // size and the largest data.
    explicit Till(QSize screenSize)
    {
        LargestShop::addRowsToScroll();
        ProgramDatabase::exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = ? WHERE UreticiNo = 1"),
                              {largest::longShopName});
        // From here on, ScreenMetrics reports a single monitor of the walked size at the origin.
        // WindowFit::TearDown resets it after each test.
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), screenSize)});
        mainWindow = std::make_unique<TMdiForm>(session);
        mainWindow->setGeometry(QRect(QPoint(0, 0), screenSize));
        mainWindow->show();
        saleScreen = createSaleScreen(session);
        // Full screen as on the till; the headless screen is smaller than the sizes walked.
        saleScreen->setWindowState(Qt::WindowNoState);
        saleScreen->setGeometry(QRect(QPoint(0, 0), screenSize));
        // The sale screen is attached only after it has its full-screen geometry, so the main
        // window receives it at the walked size.
        mainWindow->attachSaleScreen(*saleScreen);
        mainWindow->Timer1Timer(); // no account: nobody signs in
    }

    // First, any visible top-level window a walk opened is closed and its deferred deletion is
    // flushed. Then the sale screen is released before the main window it was attached to, and a
    // second flush collects anything their destruction posted. Both resets happen before session
    // and shop are destroyed.
    ~Till()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != mainWindow.get() && w != saleScreen.get() && w->isVisible())
                w->close();
        }
        flushDeletes();
        saleScreen.reset();
        mainWindow.reset();
        flushDeletes();
    }

    // Searches every descendant of window by objectName. A missing part or a null window records a
    // non-fatal failure naming the part and returns nullptr, so one walk reports every missing
    // part while callers guard each use.
    template <typename T = QWidget> T* part(QWidget* window, const QString& name) const
    {
        T* found = window ? window->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The administrator leaves the sale screen for the back office by its close button: the main window
    // finds the products low in stock and shows its banner, which takes room from the back-office windows.
    void closeSaleScreen() const
    {
        // The answer is queued before the press, so the question the close button asks is answered
        // yes without a dialog waiting for a user.
        testPrompt().setNextAnswer(true);
        press(QStringLiteral("sSpeedButton1"));
    }

    // A touch on a button or key of the sale screen by its objectName.
    void press(const QString& name) const
    {
        // Clicks only when the part exists. Otherwise part has already recorded the failure.
        if (QWidget* w = part(saleScreen.get(), name))
            QTest::mouseClick(w, Qt::LeftButton);
    }

    void type(QWidget* window, const QString& box, const QString& text) const
    {
        // The box is cleared, then the text is typed one key at a time, so the box's per-keystroke
        // handling runs as it does for a user. setText would skip that.
        if (auto* edit = part<QLineEdit>(window, box)) {
            edit->clear();
            QTest::keyClicks(edit, text);
        }
    }

    // The visible top-level window of that objectName.
    static QWidget* window(const QString& name)
    {
        // Only visible windows count, so a hidden window with the same objectName left from
        // earlier in the walk is passed over. If no window matches, the failure is recorded and
        // nullptr is returned, which the test's ASSERT_NE then stops on.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        ADD_FAILURE() << "no window " << name.toStdString();
        return nullptr;
    }

    // Declared first, so shop is built before every other member and destroyed after them. session
    // is declared before the windows that are given it, so it outlives them.
    LargestShop shop;
    Session session;
    std::unique_ptr<TMdiForm> mainWindow;
    std::unique_ptr<TFormUrunSatis> saleScreen;
    // The accounts and flags are handed to the sign-in and password windows the walks open.
    AccountStore accounts{HashCost::lowest()};
    ShopCashierFlags flags;
};

// name becomes the first half of each generated test name. open drives the Till to the window and
// returns the window to check.
struct WindowUnderTest
{
    const char* name;
    std::function<QWidget*(Till&)> open;
};

// googletest prints a parameter with this operator, so failure messages show the window's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const WindowUnderTest& window)
{
    return out << window.name;
}

// A back-office window the main window opened, by its objectName.
QWidget* openedBackOffice(Till& till, const char* name)
{
    // Back-office windows are looked up among the main window's descendants, not among the
    // top-level windows.
    return till.part(till.mainWindow.get(), QString::fromLatin1(name));
}

// The largest customer's credit sale of the two largest products, a payment and an expense, all of the largest
// amounts, dated today.
void seedLargestHistory()
{
    using namespace largest;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Its own exec reports each failed statement with its SQL and the driver's error text, without
    // stopping the walk.
    const auto exec = [](const QString& statement, const QVariantList& values) {
        QSqlQuery q(Database::connection());
        q.prepare(statement);
        for (const QVariant& value : values)
            q.addBindValue(value);
        EXPECT_TRUE(q.exec()) << statement.toStdString() << q.lastError().text().toStdString();
    };
    exec(QStringLiteral("INSERT INTO Satislar (SatisNo, MusteriNo, SatisTarihi, ToplamTutar, Kazanc, SatisTipi) "
                        "VALUES (999999, ?, ?, ?, ?, 'VERESIYE')"),
         {customerNumber, today, raw(price), raw(price)});
    for (const QString& name : {productName, productName2}) {
        exec(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari, "
                            "SatisTarihi, MusteriNo) VALUES (999999, ?, ?, ?, ?, ?, ?)"),
             {productNumber, name, raw(quantity), raw(price), today, customerNumber});
    }
    exec(QStringLiteral("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (?, ?, ?)"),
         {customerNumber, raw(price), today});
    // The expense's name and description are each two of the largest strings joined together, so
    // they are longer than any single one.
    exec(QStringLiteral("INSERT INTO MasrafGiderler (Kimlik, Tarih, Miktar, GiderAdi, GiderAciklamasi) "
                        "VALUES (999999, ?, ?, ?, ?)"),
         {today, raw(price), productName + productName2, customerName + groupName});
}

// Today a receipt of the largest total, its line the largest quantity of the largest product, by cashier 1.
void recordLargestSale()
{
    // Receipt 9999999 does not clash with sale 999999 from seedLargestHistory, so both can be
    // recorded in one database.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    ProgramDatabase::exec(
        QStringLiteral("INSERT INTO Satislar (SatisNo, MusteriNo, SatisTarihi, ToplamTutar, Kazanc, "
                       "KullaniciTipi, SatisTipi) VALUES (9999999, ?, ?, ?, ?, 'Kasiyer 1', 'NAKIT')"),
        {largest::customerNumber, today, raw(largest::price), raw(largest::price)});
    ProgramDatabase::exec(
        QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                       "UrunSatisTutari, SatisTarihi) VALUES (9999999, ?, ?, ?, ?, ?)"),
        {largest::productNumber, largest::productName, raw(largest::quantity), raw(largest::price), today});
}

// The sales history over the largest receipt, from its tile.
QWidget* openSalesHistory(Till& till)
{
    // The receipt is recorded after leaving the sale screen but before the history opens, so the
    // window loads it with its first query.
    till.closeSaleScreen();
    recordLargestSale();
    till.mainWindow->MenuTumSatislarClick();
    return till.mainWindow->findChild<QWidget*>(QStringLiteral("formTumSatislar"));
}

// The sale screen's current line is the first, the line with the largest price.
void selectFirstLine(Till& till)
{
    // selectRow(0) makes the first row current. The walks take that to be the line with the
    // largest price.
    if (auto* grid = till.part<QTableView>(till.saleScreen.get(), QStringLiteral("DBGrid1")))
        grid->selectRow(0);
}

const std::vector<WindowUnderTest>& windowsUnderTest()
{
    // A function-local static, built once and read by INSTANTIATE_TEST_SUITE_P below. Lambdas that
    // can return nullptr state -> QWidget* so that every return has the same type.
    static const std::vector<WindowUnderTest> windows{
        {"MainWindow",
         [](Till& till) -> QWidget* {
             // Closing the sale screen makes the main window show its low-stock banner, which is
             // the state being checked.
             till.closeSaleScreen();
             return till.mainWindow.get();
         }},
        {"SaleScreen",
         [](Till& till) -> QWidget* {
             // The largest total, the largest line and the largest quantity in the cart.
             selectFirstLine(till);
             return till.saleScreen.get();
         }},
        {"SaleScreenTyping",
         [](Till& till) -> QWidget* {
             // Each entry box of the sale screen is typed full with a long value, so the figures
             // are measured as typed rather than as loaded.
             till.type(till.saleScreen.get(), QStringLiteral("Edit2"), QStringLiteral("99999"));
             till.type(till.saleScreen.get(), QStringLiteral("seriNumarasi"), largest::barcode);
             till.type(till.saleScreen.get(), QStringLiteral("indirim"), QStringLiteral("99999999,99"));
             if (auto* customer = till.part<QComboBox>(till.saleScreen.get(), QStringLiteral("comboMusteriAdi")))
                 customer->setEditText(largest::customerName);
             selectFirstLine(till);
             return till.saleScreen.get();
         }},
        {"SubtotalWindow",
         [](Till& till) {
             till.press(QStringLiteral("VeresiyeSatis"));
             return Till::window(QStringLiteral("FormARATOPLAM"));
         }},
        {"QuantityKeypad",
         [](Till& till) -> QWidget* {
             selectFirstLine(till);
             // The same FormTUTARGIR keypad is reached by two buttons. Here it takes a quantity
             // with three decimals. PriceKeypad below gives it a price with two.
             till.press(QStringLiteral("sSpeedButton23"));
             QWidget* keypad = Till::window(QStringLiteral("FormTUTARGIR"));
             till.type(keypad, QStringLiteral("sEdit1"), QStringLiteral("99998,999"));
             return keypad;
         }},
        {"PriceKeypad",
         [](Till& till) -> QWidget* {
             selectFirstLine(till);
             till.press(QStringLiteral("sSpeedButton22"));
             QWidget* keypad = Till::window(QStringLiteral("FormTUTARGIR"));
             till.type(keypad, QStringLiteral("sEdit1"), QStringLiteral("99999999,99"));
             return keypad;
         }},
        {"ReceiptQuestion",
         [](Till& till) {
             till.press(QStringLiteral("NakitSatis")); // no receipt mode set: the question
             return Till::window(QStringLiteral("FormDialog"));
         }},
        {"ParkedCarts",
         [](Till& till) {
             // Three slots are parked. The cart is refilled after each park, so every slot and the
             // cart left on screen hold the largest cart.
             for (int slot = 1; slot <= 3; ++slot) {
                 QString error;
                 EXPECT_TRUE(ParkedCartStore(Database::connection()).park(slot, &error)) << error.toStdString();
                 LargestShop::fillCart();
             }
             // cartChanged makes the sale screen take in the cart rows written behind its back
             // before the parked-carts button is pressed.
             till.saleScreen->cartChanged();
             till.press(QStringLiteral("sSpeedButton25"));
             return Till::window(QStringLiteral("FormBeklemeyeAlma"));
         }},
        {"FreePriceSale",
         [](Till& till) -> QWidget* {
             till.press(QStringLiteral("sSpeedButton24"));
             QWidget* window = Till::window(QStringLiteral("FormFiyatlaSat"));
             till.type(window, QStringLiteral("Edit1"), QStringLiteral("99999999,99"));
             return window;
         }},
        {"FreePriceGroups",
         [](Till& till) -> QWidget* {
             till.press(QStringLiteral("sSpeedButton24"));
             QWidget* sale = Till::window(QStringLiteral("FormFiyatlaSat"));
             if (QWidget* picture = till.part(sale, QStringLiteral("Image2")))
                 QTest::mouseClick(picture, Qt::LeftButton);
             return Till::window(QStringLiteral("FormFIYATLASATGRUP"));
         }},
        {"PriceCheck",
         [](Till& till) -> QWidget* {
             till.press(QStringLiteral("sSpeedButton18"));
             // After the price-check button, the barcode is entered and Return is sent, as a
             // scanner does, which brings up FormFiyatGor.
             till.type(till.saleScreen.get(), QStringLiteral("seriNumarasi"), largest::barcode);
             if (auto* box = till.part(till.saleScreen.get(), QStringLiteral("seriNumarasi")))
                 QTest::keyClick(box, Qt::Key_Return);
             return Till::window(QStringLiteral("FormFiyatGor"));
         }},
        {"OnScreenKeyboard",
         [](Till& till) {
             till.press(QStringLiteral("sSpeedButton21"));
             return Till::window(QStringLiteral("FormKlavye"));
         }},
        {"ProductList",
         [](Till& till) {
             till.press(QStringLiteral("sSpeedButton15"));
             return Till::window(QStringLiteral("FormURUN_LISTESI"));
         }},
        {"ButtonColourEditor",
         [](Till& till) {
             // A right click opens PopupMenu2. The menu is hidden before the action named B1 is
             // triggered directly, so no open popup is left over the window being checked.
             if (QWidget* button = till.part(till.saleScreen.get(), QStringLiteral("Label2")))
                 QTest::mouseClick(button, Qt::RightButton);
             if (auto* menu = till.part<QMenu>(till.saleScreen.get(), QStringLiteral("PopupMenu2"))) {
                 menu->hide();
                 for (QAction* item : menu->actions()) {
                     if (item->objectName() == QLatin1String("B1"))
                         item->trigger();
                 }
             }
             return Till::window(QStringLiteral("FormRENK_DEGISTIRME"));
         }},
        {"CustomerList",
         [](Till& till) {
             till.press(QStringLiteral("sSpeedButton16"));
             return Till::window(QStringLiteral("FormCARI_LISTESI"));
         }},
        {"StockEntry",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->MenuYeniUrunClick();
             auto* form = till.mainWindow->findChild<TFormUrunKayit*>(QStringLiteral("FormUrunKayit"));
             if (!form)
                 return nullptr;
             // The largest barcode followed by Return fills the form as a scan would.
             till.type(form, QStringLiteral("seriNumarasi"), largest::barcode);
             if (auto* box = till.part(form, QStringLiteral("seriNumarasi")))
                 QTest::keyClick(box, Qt::Key_Return);
             return form;
         }},
        {"ProductBrowser",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->menuUrunBilgileriDClick();
             auto* browser = till.mainWindow->findChild<TformUrunBilgileriD*>(QStringLiteral("formUrunBilgileriD"));
             if (!browser)
                 return nullptr;
             till.type(browser, QStringLiteral("birimMiktari"), QStringLiteral("99998,999"));
             return browser;
         }},
        {"GroupEditor",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->sSpeedButton14Click();
             QWidget* editor = Till::window(QStringLiteral("formKategoriBilgileriD"));
             // The largest group loaded for change, its rate 100 %.
             if (auto* grid = till.part<QTableView>(editor, QStringLiteral("DBGrid1"))) {
                 // Row 1, column 1 is made current, then the double-click handler is called
                 // directly, as a user's double click on that cell would.
                 grid->setCurrentIndex(grid->model()->index(1, 1));
                 if (auto* list = qobject_cast<CatalogueListWindow*>(editor))
                     list->DBGrid1DblClick();
             }
             return editor;
         }},
        {"SizeEditor",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->MenuYeniUrunClick();
             auto* form = till.mainWindow->findChild<TFormUrunKayit*>(QStringLiteral("FormUrunKayit"));
             if (!form)
                 return nullptr;
             // BitBtn6 and, in ColourEditor, BitBtn7 of the product form each open an editor
             // window on top of it.
             form->BitBtn6Click();
             return Till::window(QStringLiteral("FormBedenler"));
         }},
        {"ColourEditor",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->MenuYeniUrunClick();
             auto* form = till.mainWindow->findChild<TFormUrunKayit*>(QStringLiteral("FormUrunKayit"));
             if (!form)
                 return nullptr;
             form->BitBtn7Click();
             return Till::window(QStringLiteral("FormRenkler"));
         }},
        {"CustomerCard",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->MenuYeniMusteriClick();
             return openedBackOffice(till, "formMusteriKayit");
         }},
        {"DebtPayments",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->MenuAylikOdemelerClick();
             QWidget* window = openedBackOffice(till, "formAylikOdemeler");
             // A payment with the largest amount is typed into yapilanOdeme, so the box shows the
             // widest figure.
             till.type(window, QStringLiteral("yapilanOdeme"), QStringLiteral("99999999,99"));
             return window;
         }},
        {"PaymentsMade",
         [](Till& till) -> QWidget* {
             seedLargestHistory();
             till.closeSaleScreen();
             till.mainWindow->MenuAylikOdemelerClick();
             // A click on odemeler opens formYapilmisOdemeler over the seeded payment. If the
             // payments window is missing, the click is skipped.
             if (QWidget* window = openedBackOffice(till, "formAylikOdemeler"))
                 QTest::mouseClick(till.part(window, QStringLiteral("odemeler")), Qt::LeftButton);
             return Till::window(QStringLiteral("formYapilmisOdemeler"));
         }},
        {"CustomerSales",
         [](Till& till) -> QWidget* {
             seedLargestHistory();
             till.closeSaleScreen();
             till.mainWindow->MenuSatisAyrintilariClick();
             return openedBackOffice(till, "formSatisAyrintilari");
         }},
        {"Returns",
         [](Till& till) -> QWidget* {
             seedLargestHistory();
             till.closeSaleScreen();
             till.mainWindow->MenuUrunSatisIptaliClick();
             QWidget* window = openedBackOffice(till, "formUrunSatisIptali");
             if (auto* box = till.part<QComboBox>(window, QStringLiteral("comboMusteriAdi"))) {
                 // setCurrentIndex alone does not emit activated, which a combo box emits only on
                 // a user's choice, so the signal is emitted by hand to run the window's handler.
                 // If findData finds nothing, the index is -1 and the selection is cleared.
                 const int entry = box->findData(largest::customerNumber);
                 box->setCurrentIndex(entry);
                 emit box->activated(entry);
             }
             return window;
         }},
        {"Expenses",
         [](Till& till) -> QWidget* {
             seedLargestHistory();
             till.closeSaleScreen();
             till.mainWindow->Masraflar1Click();
             QWidget* window = openedBackOffice(till, "FormMasraflarGiderler");
             // BtnZamanagore lists the expenses for the period, which includes the expense seeded
             // today.
             if (QWidget* period = till.part(window, QStringLiteral("BtnZamanagore")))
                 QTest::mouseClick(period, Qt::LeftButton);
             return window;
         }},
        {"DaySummary",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             recordLargestSale();
             till.mainWindow->MenuBugununSatislariClick();
             return till.mainWindow->findChild<QWidget*>(QStringLiteral("formBugununSatislari"));
         }},
        {"SalesHistory",
         [](Till& till) -> QWidget* {
             QWidget* history = openSalesHistory(till);
             if (history)
                 QTest::mouseClick(till.part(history, QStringLiteral("hesapla")), Qt::LeftButton);
             return history;
         }},
        {"ProductAnalysis",
         [](Till& till) -> QWidget* {
             QWidget* history = openSalesHistory(till);
             if (!history)
                 return nullptr;
             // BitBtn1 and BitBtn3 of the sales history open the product and group analyses. Each
             // is filled, then shown with BtnGosterS.
             QTest::mouseClick(till.part(history, QStringLiteral("BitBtn1")), Qt::LeftButton);
             QWidget* window = Till::window(QStringLiteral("formUrunlereGoreS"));
             if (auto* box = till.part<QComboBox>(window, QStringLiteral("urunAdi")))
                 box->setEditText(largest::productName + QStringLiteral(" ()"));
             QTest::mouseClick(till.part(window, QStringLiteral("BtnGosterS")), Qt::LeftButton);
             return window;
         }},
        {"GroupAnalysis",
         [](Till& till) -> QWidget* {
             QWidget* history = openSalesHistory(till);
             if (!history)
                 return nullptr;
             QTest::mouseClick(till.part(history, QStringLiteral("BitBtn3")), Qt::LeftButton);
             QWidget* window = Till::window(QStringLiteral("formGrupEkstresi"));
             if (auto* box = till.part<QComboBox>(window, QStringLiteral("GrupAdi")))
                 box->setCurrentIndex(box->findText(largest::groupName));
             QTest::mouseClick(till.part(window, QStringLiteral("BtnGosterS")), Qt::LeftButton);
             return window;
         }},
        {"Reports",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->sSpeedButton6Click();
             return Till::window(QStringLiteral("FormRAPORLAR"));
         }},
        {"SalesReportOptions",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->sSpeedButton6Click();
             QWidget* reports = Till::window(QStringLiteral("FormRAPORLAR"));
             if (QWidget* button = till.part(reports, QStringLiteral("sSpeedButton1")))
                 QTest::mouseClick(button, Qt::LeftButton);
             return Till::window(QStringLiteral("formSatisRaporuS"));
         }},
        {"PasswordSettings",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             return TformSifreDegisimi::open(till.accounts, till.mainWindow.get());
         }},
        {"SignIn",
         [](Till& till) -> QWidget* {
             // This window has no parent and deletes itself on close, so the Till destructor's
             // close and flush remove it.
             auto* window = new TformSifreGirisi(till.accounts, till.flags);
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             return window;
         }},
        {"ForgottenPassword",
         [](Till& till) -> QWidget* {
             auto* window = new TFormSifremiUnuttum(till.accounts, till.mainWindow.get());
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             return window;
         }},
        {"DatabaseConnection",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->Image2DblClick();
             return till.part(till.mainWindow.get(), QStringLiteral("BaglantiEditoru"));
         }},
        {"ExcelImport",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             auto* window = new TFormExcelAktar(Database::connection(), till.mainWindow.get());
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             // A workbook of the largest rows, chosen through "(*.xlsx)" without labels.
             const auto text = [](const QString& t) { return SheetCell::text(t); };
             const auto number = [](const QString& n) { return SheetCell::number(n); };
             // The workbook is written to the current directory as a header row followed by one
             // row of the largest values. Its text cells and number cells match their columns.
             const QString path = QDir::current().absoluteFilePath(QStringLiteral("en-buyuk.xlsx"));
             QString error;
             EXPECT_TRUE(writeWorkbook(
                 path, QStringLiteral("Sayfa1"),
                 {{text(QStringLiteral("Ad")), text(QStringLiteral("Barkod")), text(QStringLiteral("Alış")),
                   text(QStringLiteral("Satış")), text(QStringLiteral("Stok")), text(QStringLiteral("Etiket"))},
                  {text(largest::productName), text(largest::barcode), number(largest::price), number(largest::price),
                   number(largest::quantity), text(largest::groupName)}},
                 &error))
                 << error.toStdString();
             // The answer and the file name are queued before BitBtn18 is clicked, so its question
             // and its file dialog are answered without user input.
             testPrompt().setNextAnswer(false);
             testPrompt().setNextFileName(path);
             if (QWidget* choose = till.part(window, QStringLiteral("BitBtn18")))
                 QTest::mouseClick(choose, Qt::LeftButton);
             return window;
         }},
        {"BulkPriceChange",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             auto* window = new TformFiyatDegisiklikleri(Database::connection(), till.mainWindow.get());
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             return window;
         }},
        {"DesignLauncher",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             return TFormTASARIMDIZAYN::open(till.mainWindow.get());
         }},
        {"SettingsWindow",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->menuUreticiBilgileriDClick();
             QWidget* window = Till::window(QStringLiteral("formUreticiBilgileriD"));
             // setText is used for the name, so its full length goes in as is. The phone box is
             // typed key by key.
             if (auto* name = till.part<QLineEdit>(window, QStringLiteral("Edit1")))
                 name->setText(largest::shopName);
             till.type(window, QStringLiteral("Edit3"), QStringLiteral("+90 (212) 555 12 34 - 555 98 76"));
             return window;
         }},
        {"ScaleSettings",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->menuUreticiBilgileriDClick();
             if (QWidget* tile =
                     till.part(Till::window(QStringLiteral("formUreticiBilgileriD")), QStringLiteral("BitBtn8")))
                 QTest::mouseClick(tile, Qt::LeftButton);
             QWidget* window = Till::window(QStringLiteral("Formterazi"));
             till.type(window, QStringLiteral("Edit2"), QStringLiteral("2147483647"));
             return window;
         }},
        {"TemplateEditor",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             QWidget* launcher = TFormTASARIMDIZAYN::open(till.mainWindow.get());
             // sSpeedButton2 of the design launcher opens ReportDesigner.
             if (QWidget* receipt = till.part(launcher, QStringLiteral("sSpeedButton2")))
                 QTest::mouseClick(receipt, Qt::LeftButton);
             return Till::window(QStringLiteral("ReportDesigner"));
         }},
        {"CustomerDisplay",
         [](Till& till) -> QWidget* {
             // The customer's screen as large as the till's, to the right of it, over the largest cart.
             const QSize size = ScreenMetrics::primaryScreenSize();
             // Two equal monitors side by side: the second begins at the first's right edge, so
             // for 1366 × 768 it is 1366 × 768 at x 1366.
             ScreenMetrics::setForTesting({QRect(QPoint(0, 0), size), QRect(QPoint(size.width(), 0), size)});
             CustomerDisplay& display = till.mainWindow->customerDisplay();
             display.open();
             if (display.window())
                 display.window()->refreshCart();
             return display.window();
         }},
        {"CustomerDisplayOn1024",
         [](Till& till) -> QWidget* {
             // A common pair: the customer's screen 1024×768 beside a larger till, over the largest cart.
             const QSize size = ScreenMetrics::primaryScreenSize();
             // At the 1366 size the second monitor is 1024 × 768 at x 1366. At 1024 both monitors
             // are the same size.
             ScreenMetrics::setForTesting({QRect(QPoint(0, 0), size), QRect(size.width(), 0, 1024, 768)});
             CustomerDisplay& display = till.mainWindow->customerDisplay();
             display.open();
             if (display.window())
                 display.window()->refreshCart();
             return display.window();
         }},
        {"TileColourEditor",
         [](Till& till) -> QWidget* {
             // The colour of the last home tile, from its menu.
             till.closeSaleScreen();
             // A right click on sSpeedButton15 opens PopupMenu1. The menu is hidden, then its
             // first action, if it has one, is triggered.
             if (QWidget* tile = till.part(till.mainWindow.get(), QStringLiteral("sSpeedButton15")))
                 QTest::mouseClick(tile, Qt::RightButton);
             if (auto* menu = till.part<QMenu>(till.mainWindow.get(), QStringLiteral("PopupMenu1"))) {
                 menu->hide();
                 if (!menu->actions().isEmpty())
                     menu->actions().first()->trigger();
             }
             return Till::window(QStringLiteral("FormRENK_DEGISTIRME"));
         }},
        {"SecondScreenSettings",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             return TFormREKLAM::open(till.mainWindow->customerDisplay(), till.mainWindow.get());
         }},
        {"PageSettings",
         [](Till& till) -> QWidget* {
             // Triggering the action named R3 opens FormAyarlar with the sale screen still open.
             if (auto* item = till.saleScreen->findChild<QAction*>(QStringLiteral("R3")))
                 item->trigger();
             return Till::window(QStringLiteral("FormAyarlar"));
         }},
        {"About",
         [](Till& till) -> QWidget* {
             till.closeSaleScreen();
             till.mainWindow->sSpeedButton10Click();
             return Till::window(QStringLiteral("FormHakkinda"));
         }},
        {"LowStockPreview",
         [](Till&) -> QWidget* {
             // The preview is built with no window of the Till: the low-stock list is rebuilt from
             // the database, laid out as the low-stock report under the largest shop name, and
             // shown.
             LowStockList list;
             QString error;
             EXPECT_TRUE(list.rebuild(Database::connection(), &error)) << error.toStdString();
             ReportDocument document;
             EXPECT_TRUE(layoutReport(lowStockReport(), list.reportData(largest::shopName),
                                      QDateTime::currentDateTime(), &document, &error))
                 << error.toStdString();
             auto* preview = new ReportPreview(document, QString());
             preview->setAttribute(Qt::WA_DeleteOnClose);
             preview->show();
             return preview;
         }},
    };
    return windows;
}

// The customer reads the display's grid from across the counter: its titles and figures show at least at
// the display's readable size.
QStringList displayReadabilityProblems(QWidget* window)
{
    // Only the window named Form2 is checked. Any other window, or a DBGrid1 that is hidden or has
    // no width, gives an empty list.
    QStringList problems;
    auto* grid = window->objectName() == QLatin1String("Form2")
                     ? window->findChild<QTableView*>(QStringLiteral("DBGrid1"))
                     : nullptr;
    if (!grid || !grid->isVisibleTo(window) || grid->width() <= 0)
        return problems;
    const int readable = fontPointsToPixels(kReadableCellPoints);
    if (const int title = fontPixelSize(grid->horizontalHeader()->font()); title < readable)
        problems.append(QStringLiteral("DBGrid1: column titles at %1 px, below %2 px").arg(title).arg(readable));
    // Cells are measured only if the grid's delegate is a FittingItemDelegate. With any other
    // delegate the row loop never runs and only the column titles are checked.
    const auto* delegate = dynamic_cast<const FittingItemDelegate*>(grid->itemDelegate());
    QAbstractItemModel* model = grid->model();
    for (int row = 0; delegate && row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // Only figure texts are checked, since those are the cells whose font the delegate may
            // shrink.
            if (!isFigureText(index.data().toString()))
                continue;
            // The option is built as the grid would build it to paint the cell: the column's
            // position and width, the row's height and the grid's font. Its top is 0 for every
            // row, so only the rectangle's size and left edge vary.
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.widget = grid;
            option.rect =
                QRect(grid->columnViewportPosition(column), 0, grid->columnWidth(column), grid->rowHeight(row));
            option.font = grid->font();
            // Rows are reported from 1: the cell at row index 2 is named row 3.
            if (const int size = fontPixelSize(delegate->cellFont(option, index)); size < readable)
                problems.append(QStringLiteral("DBGrid1: \"%1\" (row %2) at %3 px, below %4 px")
                                    .arg(index.data().toString())
                                    .arg(row + 1)
                                    .arg(size)
                                    .arg(readable));
        }
    }
    return problems;
}

// Each window entry runs at all three sizes, so the suite holds three tests per entry.
const QSize screenSizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}};

class WindowFit : public ::testing::TestWithParam<std::tuple<WindowUnderTest, QSize>>
{
protected:
    // Removing the settings file gives each test the default settings, such as the unset receipt
    // mode the ReceiptQuestion walk needs. TearDown undoes the test screens that Till and the
    // customer-display walks set.
    void SetUp() override { QFile::remove(SettingsStore().filePath()); }

    void TearDown() override { ScreenMetrics::resetForTesting(); }
};

TEST_P(WindowFit, EveryFigureAndCaptionShowsWhole)
{
    const auto& [entry, size] = GetParam();
    Till till(size);
    // A fresh Till is built for every parameter, so no walk sees windows or data left by another.
    QWidget* window = entry.open(till);
    ASSERT_NE(window, nullptr);
    // Pending events are handled once before the picture and the checks, so events still queued
    // from opening the window are dealt with first.
    QCoreApplication::processEvents();
    // The picture is of the whole top-level window, even when the window returned is a child of
    // the main window.
    const QPixmap picture = (window->isWindow() ? window : window->window())->grab();
    if (const QString folder = qEnvironmentVariable("KARVEN_WALK_GRABS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        // A picture is saved as name-width.png, for example SaleScreen-1366.png.
        picture.save(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(QString::fromLatin1(entry.name)).arg(size.width())));
    }
    QStringList problems = textFitProblems(window) + displayReadabilityProblems(window);
    // A window lies inside the monitor it opens on; the window system fits a maximised one (the headless
    // platform's screen is not the one walked).
    if (const QWidget* top = window->window(); top->isWindow() && !top->isMaximized() && !top->isFullScreen()) {
        const QRect frame = top->frameGeometry();
        // The first monitor is the default. The last monitor that contains the frame's top-left
        // corner replaces it. A frame 1366 × 768 at x 1366 fits the right-hand monitor in
        // CustomerDisplay, but one pixel wider it is reported.
        QRect monitor = ScreenMetrics::monitors().value(0);
        for (const QRect& m : ScreenMetrics::monitors()) {
            if (m.contains(frame.topLeft()))
                monitor = m;
        }
        if (!monitor.contains(frame))
            problems.append(QStringLiteral("%1: the window at %2,%3 %4×%5 leaves the monitor %6,%7 %8×%9")
                                .arg(top->objectName())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(monitor.x())
                                .arg(monitor.y())
                                .arg(monitor.width())
                                .arg(monitor.height()));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowFit,
                         ::testing::Combine(::testing::ValuesIn(windowsUnderTest()), ::testing::ValuesIn(screenSizes)),
                         [](const auto& info) {
                             // The test names read, for example, PriceKeypad_1920, from the
                             // entry's name and the screen width.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param).width());
                         });

} // namespace
} // namespace karven::test
