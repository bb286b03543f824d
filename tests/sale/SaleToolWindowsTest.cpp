// The sale screen's tool windows driven through their widgets, over a stand-in sale screen.
#include "data/ParkedCartStore.h"
#include "platform/ScreenMetrics.h"
#include "sale/SaleAnnounce.h"
#include "sale/SaleKeyPanel.h"
#include "sale/UnitBeklemeyeAl.h"
#include "sale/UnitFIYATLASATGRUP.h"
#include "sale/UnitFiyatGor.h"
#include "sale/UnitFiyatlaSat.h"
#include "sale/UnitKlavye.h"
#include "sale/UnitTUTARGIR.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ParkedCarts.h"
#include "sale/logic/PriceCheck.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "support/Money.h"
#include "support/db/ShopSeed.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;
using karven::test::money;

namespace {

// A press on a touch key, tile label or keyboard button, by its objectName.
void press(QWidget* window, const QString& name)
{
    // Forwards to tap from the window driver, so every key, tile and label is reached the same
    // way, by its objectName under window.
    tap(window, name);
}

// Each test gets its own test database, a session, a CashierSale over that database and a shown,
// parentless QWidget that parents every tool window. Tests read that widget's enabled state to see
// whether a window is holding the sale screen.
class SaleToolWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any window or sale touches a database that failed to open, and
        // prints the error.
        ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString();
        // Pins the screen to 1920x1080 so window geometry does not depend on the machine's
        // display. Tests that loop over screen sizes override this, and TearDown resets it.
        ScreenMetrics::setForTesting({QRect(0, 0, 1920, 1080)});
        // Built here rather than in the member list because the database must first be checked for
        // errors.
        m_sale = std::make_unique<CashierSale>(m_db.db(), m_session);
        m_saleScreen.setObjectName(QStringLiteral("FormUrunSatis"));
        m_saleScreen.resize(800, 600);
        m_saleScreen.show();
    }

    // Closes what a test left open, even after a failed ASSERT, so no window outlives the fixture
    // members it refers to.
    void TearDown() override
    {
        // Only windows parented directly to the sale screen are scanned. Nested windows such as
        // the group settings are children of another tool window.
        for (QWidget* w : m_saleScreen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow())
                w->close();
        }
        // Runs the deferred deletions queued by the closes, while the sale and database still
        // exist.
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    // Values are bound positionally in list order. EXPECT rather than ASSERT reports the failing
    // SQL and lets the test go on.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(m_db.db());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
    }

    // Prices are decimal strings turned into Currency by money. price2 feeds the second price,
    // which the price check shows once price mode is on.
    void addProduct(const QString& name, const QString& barcode, const char* price, const char* price2 = "0")
    {
        ShopSeed(m_db.db()).product(name).barcode(barcode).price(money(price)).secondPrice(money(price2)).add();
    }

    // Inserts the group row directly. The flag and margin are QVariants so a test can store NULL,
    // as GroupSettingsEditOnlyTheFlagAndTheMargin does for Kar. The returned id is used to read
    // the row back through GroupStore.
    qint64 addGroup(const QString& name, const QVariant& fiyatlaSat, const QVariant& kar)
    {
        QSqlQuery q(m_db.db());
        q.prepare("INSERT INTO Kategoriler (KategoriAdi, FiyatlaSat, Kar) VALUES (?, ?, ?)");
        q.addBindValue(name);
        q.addBindValue(fiyatlaSat);
        q.addBindValue(kar);
        EXPECT_TRUE(q.exec());
        return q.lastInsertId().toLongLong();
    }

    // Reads the cart table afresh on each call, so it shows what the windows wrote, with nothing
    // cached in the test.
    QList<CartLine> cart() const { return CartStore(m_db.db()).lines(); }
    // The scripted prompt records every message a window shows and supplies the answers set by
    // setNextAnswer.
    test::ScriptedPrompt& shown() { return test::testPrompt(); }

    // Declared first, so it is built before and destroyed after everything that uses its
    // connection.
    test::TestDatabase m_db;
    Session m_session;
    std::unique_ptr<CashierSale> m_sale;
    // Declared last, so it is destroyed first, taking any remaining child windows with it before
    // the sale and the database go.
    QWidget m_saleScreen;
};

// --- On-screen keyboard -------------------------------------------------------------------------

TEST_F(SaleToolWindowsTest, KeyboardShowsTheFirstNameInNameOrderAndConfirmsIt)
{
    // Both names contain "E" and "EL", and BEL sorts before ELMA. The box shows the first match in
    // name order, not a prefix match.
    addProduct(QStringLiteral("ELMA"), "1", "5");
    addProduct(QStringLiteral("BEL"), "2", "7");
    QPointer<TFormKlavye> keyboard = TFormKlavye::open(KeyboardMode::ProductName, m_db.db(), &m_saleScreen);
    ASSERT_TRUE(keyboard);
    // Opening a tool window disables the sale screen until that window closes.
    EXPECT_FALSE(m_saleScreen.isEnabled());

    QStringList boxTexts;
    QObject::connect(keyboard, &TFormKlavye::boxTextChanged, [&](KeyboardMode, const QString& t) { boxTexts << t; });
    bool enabledAtConfirmation = false;
    QObject::connect(keyboard, &TFormKlavye::confirmed, [&](KeyboardMode mode, const QString& text) {
        // Records the screen's state inside the handler, proving it is re-enabled before confirmed
        // is emitted.
        enabledAtConfirmation = m_saleScreen.isEnabled();
        ASSERT_EQ(mode, KeyboardMode::ProductName);
        // Does what the sale screen does with a confirmed product name: sells it by name and
        // announces the result.
        announce(m_sale->addByName(text));
    });

    press(keyboard, "sBitBtn13"); // E
    press(keyboard, "sBitBtn30"); // L
    EXPECT_EQ(part<QLineEdit>(keyboard, "sEdit1")->text(), QStringLiteral("EL"));
    // One emission per key press. Both "E" and "EL" pick BEL.
    EXPECT_EQ(boxTexts, (QStringList{QStringLiteral("BEL"), QStringLiteral("BEL")}));

    // KAPAT confirms the box text "BEL", not the typed "EL", then closes the window.
    press(keyboard, "sBitBtn46"); // KAPAT
    flushDeletes();
    // The QPointer turns null only once the deferred deletion has run, so this proves the window
    // deleted itself.
    EXPECT_FALSE(keyboard);
    EXPECT_TRUE(enabledAtConfirmation);
    ASSERT_EQ(cart().size(), 1);
    EXPECT_EQ(cart().first().UrunAdi, QStringLiteral("BEL"));
}

TEST_F(SaleToolWindowsTest, KeyboardLowerCaseFindsTurkishNames)
{
    addProduct(QStringLiteral("ŞEKER"), "1", "30");
    addProduct(QStringLiteral("ISPANAK"), "2", "20");
    QPointer<TFormKlavye> keyboard = TFormKlavye::open(KeyboardMode::ProductName, m_db.db(), &m_saleScreen);
    // sBitBtn52 switches the letter keys to lower case, and its caption then offers going back to
    // upper case.
    press(keyboard, "sBitBtn52");
    EXPECT_EQ(part<QPushButton>(keyboard, "sBitBtn52")->text(), QStringLiteral("Harfleri\r\nBüyüt"));
    EXPECT_EQ(part<QPushButton>(keyboard, "sBitBtn17")->text(), QStringLiteral("ı"));
    EXPECT_EQ(part<QPushButton>(keyboard, "sBitBtn32")->text(), QStringLiteral("i"));
    EXPECT_EQ(part<QPushButton>(keyboard, "sBitBtn1")->text(), QStringLiteral("1"));

    press(keyboard, "sBitBtn31"); // ş
    // The typed text stays lower case, yet the search still finds the upper-case ŞEKER.
    EXPECT_EQ(part<QLineEdit>(keyboard, "sEdit1")->text(), QStringLiteral("ş"));
    EXPECT_EQ(keyboard->boxText(), QStringLiteral("ŞEKER"));

    press(keyboard, "sBitBtn45"); // SİL
    press(keyboard, "sBitBtn17"); // ı
    // After SİL empties the box, ı matches ISPANAK because ı is the lower case of I.
    EXPECT_EQ(keyboard->boxText(), QStringLiteral("ISPANAK"));

    press(keyboard, "sBitBtn52");
    EXPECT_EQ(part<QPushButton>(keyboard, "sBitBtn17")->text(), QStringLiteral("I"));
    EXPECT_EQ(part<QPushButton>(keyboard, "sBitBtn32")->text(), QStringLiteral("İ"));
}

TEST_F(SaleToolWindowsTest, KeyboardBarcodeModeSellsTheTypedBarcode)
{
    addProduct(QStringLiteral("SU"), "123", "5");
    // Barcode mode restricts which keys can be used.
    QPointer<TFormKlavye> keyboard = TFormKlavye::open(KeyboardMode::Barcode, m_db.db(), &m_saleScreen);
    int disabled = 0;
    for (QPushButton* b : keyboard->findChildren<QPushButton*>())
        disabled += b->isEnabled() ? 0 : 1;
    // 39 keys are disabled in barcode mode, among them the space bar, while the case toggle stays
    // enabled.
    EXPECT_EQ(disabled, 39);
    EXPECT_FALSE(part<QPushButton>(keyboard, "sBitBtn44")->isEnabled()); // BOŞLUK
    EXPECT_TRUE(part<QPushButton>(keyboard, "sBitBtn52")->isEnabled());

    QString barcodeBox;
    // In barcode mode the box reports the typed text itself rather than a product name.
    QObject::connect(keyboard, &TFormKlavye::boxTextChanged, [&](KeyboardMode, const QString& t) { barcodeBox = t; });
    QObject::connect(keyboard, &TFormKlavye::confirmed, [&](KeyboardMode mode, const QString& text) {
        ASSERT_EQ(mode, KeyboardMode::Barcode);
        announce(m_sale->addByBarcode(text));
    });
    press(keyboard, "sBitBtn1");
    press(keyboard, "sBitBtn2");
    press(keyboard, "sBitBtn3");
    // A disabled key ignores the click, so the box below is still "123".
    QTest::mouseClick(part<QPushButton>(keyboard, "sBitBtn22"), Qt::LeftButton); // A, disabled
    EXPECT_EQ(barcodeBox, QStringLiteral("123"));
    // KAPAT sells the barcode through the confirmed handler. The product costs 5, which the total
    // checks.
    press(keyboard, "sBitBtn46");
    flushDeletes();

    EXPECT_TRUE(m_saleScreen.isEnabled());
    ASSERT_EQ(cart().size(), 1);
    EXPECT_EQ(cart().first().UrunAdi, QStringLiteral("SU"));
    EXPECT_EQ(m_sale->total(), money("5"));
}

TEST_F(SaleToolWindowsTest, KeyboardClosedWithNothingTypedConfirmsNothing)
{
    addProduct(QStringLiteral("ELMA"), "1", "5");
    // Runs twice: closing untouched, and closing after a letter was typed and deleted. The emptied
    // box must behave like a box never typed in.
    for (bool typeAndDelete : {false, true}) {
        SCOPED_TRACE(typeAndDelete);
        QPointer<TFormKlavye> keyboard = TFormKlavye::open(KeyboardMode::ProductName, m_db.db(), &m_saleScreen);
        QSignalSpy confirmed(keyboard.data(), &TFormKlavye::confirmed);
        QSignalSpy closed(keyboard.data(), &TFormKlavye::closed);
        if (typeAndDelete) {
            press(keyboard, "sBitBtn13");
            press(keyboard, "sBitBtn45");
            EXPECT_EQ(keyboard->boxText(), QString());
        }
        press(keyboard, "sBitBtn46");
        flushDeletes();
        EXPECT_EQ(confirmed.count(), 0);
        // closed fires exactly once even when nothing is confirmed, and the sale screen is
        // released either way.
        EXPECT_EQ(closed.count(), 1);
        EXPECT_TRUE(m_saleScreen.isEnabled());
    }
}

TEST_F(SaleToolWindowsTest, KeyboardDocksAlongTheBottomAtFullWidth)
{
    for (const QSize screen : {QSize(1920, 1080), QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), screen)});
        QPointer<TFormKlavye> keyboard = TFormKlavye::open(KeyboardMode::Customer, m_db.db(), &m_saleScreen);
        // Height is 344/1000 of the screen width, rounded. 1920 gives 660 at y 420; 1024 gives 352
        // at y 416; 1366 gives 469.904, so 470 at y 298.
        const int height = int(std::lround(344.0 * screen.width() / 1000));
        EXPECT_EQ(keyboard->geometry(), QRect(0, screen.height() - height, screen.width(), height));
        // Closed directly and flushed, so the next screen size opens a fresh window.
        keyboard->close();
        flushDeletes();
    }
}

// --- Free-price sale ----------------------------------------------------------------------------

TEST_F(SaleToolWindowsTest, FreePriceKeypadSellsAtTheGroupsMargin)
{
    // A group whose FiyatlaSat flag is 0 gets no button. The margin is stored as raw Currency
    // units.
    addGroup(QStringLiteral("KAPALI"), 0, 0);
    addGroup(QStringLiteral("MANAV"), 1, money("20").raw());
    QPointer<TFormFiyatlaSat> window = TFormFiyatlaSat::open(*m_sale, &m_saleScreen);
    EXPECT_FALSE(m_saleScreen.isEnabled());
    // Only MANAV is flagged. The group a new database starts with adds no button here either.
    ASSERT_EQ(window->groupButtons().size(), 1);
    EXPECT_EQ(window->groupButtons().first()->text(), QStringLiteral("MANAV"));
    QSignalSpy sold(window.data(), &TFormFiyatlaSat::sold);

    press(window, "Button4"); // 0,5 replaces
    press(window, "Button5"); // 1,5 replaces
    EXPECT_EQ(part<QLineEdit>(window, "Edit1")->text(), QStringLiteral("1,5"));
    press(window, "BitBtn2"); // SİL empties
    // After SİL, Button12 types "1" and Button14 appends "00", giving "100".
    press(window, "Button12");
    press(window, "Button14"); // 00
    EXPECT_EQ(part<QLineEdit>(window, "Edit1")->text(), QStringLiteral("100"));
    press(window, "BitBtn2");
    press(window, "Button12");
    // "1" followed by Button15 makes the price "10".
    press(window, "Button15");
    // A group press with a price in the box sells at once and closes the window.
    press(window, "FiyatlaSatGrup1");
    flushDeletes();

    EXPECT_FALSE(window);
    EXPECT_TRUE(m_saleScreen.isEnabled());
    EXPECT_EQ(sold.count(), 1);
    ASSERT_EQ(cart().size(), 1);
    const CartLine line = cart().first();
    // A free-price line belongs to no product: UrunNo is 0, the name is the group's and the
    // quantity is 1.
    EXPECT_EQ(line.UrunNo, 0);
    EXPECT_EQ(line.UrunAdi, QStringLiteral("MANAV"));
    EXPECT_EQ(line.BirimAdedi, Currency::fromUnits(1));
    EXPECT_EQ(line.UrunSatisTutari, money("10"));
    // The cost is the price less the group's margin taken as a percentage of the price: 10 − 10 ×
    // 20% = 8.
    EXPECT_EQ(line.AlisFiyati, money("8"));
    EXPECT_EQ(m_sale->total(), money("10"));
}

TEST_F(SaleToolWindowsTest, FreePriceRefusesAPriceWithAPointAndWaitsForAPrice)
{
    addGroup(QStringLiteral("MANAV"), 1, 0);
    addGroup(QStringLiteral("FIRIN"), 1, 0);
    QPointer<TFormFiyatlaSat> window = TFormFiyatlaSat::open(*m_sale, &m_saleScreen);

    // With no price a group is only marked.
    press(window, "FiyatlaSatGrup1");
    // With an empty box, both presses only mark their groups. Both marked buttons then share one
    // text colour that differs from the window's.
    press(window, "FiyatlaSatGrup2");
    const QColor marked = window->groupButtons()[0]->palette().color(QPalette::WindowText);
    EXPECT_EQ(window->groupButtons()[1]->palette().color(QPalette::WindowText), marked);
    EXPECT_NE(marked, window->palette().color(QPalette::WindowText));
    EXPECT_TRUE(cart().isEmpty());
    ASSERT_TRUE(window);

    QLineEdit* edit = part<QLineEdit>(window, "Edit1");
    // Typed on the keyboard, so this shows a point in the price being refused when a group is
    // pressed, not filtered out.
    QTest::keyClicks(edit, "12.50");
    press(window, "FiyatlaSatGrup1");
    EXPECT_TRUE(cart().isEmpty());
    ASSERT_TRUE(window);
    // Exactly one message is shown, an invalid-price one, and the window stays open for a new
    // price.
    ASSERT_EQ(shown().shown().size(), 1);
    EXPECT_TRUE(shown().texts().first().startsWith(QStringLiteral("Geçersiz fiyat.")));

    // Esc closes without selling.
    QTest::keyClick(edit, Qt::Key_Escape);
    // Esc closes the window, and the cart stays empty.
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_TRUE(m_saleScreen.isEnabled());
}

TEST_F(SaleToolWindowsTest, FreePriceGroupButtonsSitAtTheirPlaces)
{
    // 21 flagged groups, one more than the window has places for.
    for (int i = 1; i <= 21; ++i)
        addGroup(QStringLiteral("GRUP %1").arg(i), 1, 0);
    QPointer<TFormFiyatlaSat> window = TFormFiyatlaSat::open(*m_sale, &m_saleScreen);
    // Twenty buttons at most; the 21st group gets none.
    ASSERT_EQ(window->groupButtons().size(), 20);
    struct Case
    {
        int k;
        QRect at;
    };
    // Four buttons per row, rows 92 px apart from y 20: k 5 opens row 2 at y 112, and k 17 opens
    // row 5 at y 388 = 20 + 4 × 92. Columns are 123 px apart, so k 20 sits at x 787. Left edges
    // shift slightly from row to row (415, 416, 418), so exact rects are pinned.
    for (const Case& c : {Case{1, {415, 20, 120, 90}}, Case{5, {416, 112, 120, 90}}, Case{17, {418, 388, 120, 90}},
                          Case{20, {787, 388, 120, 90}}}) {
        SCOPED_TRACE(c.k);
        QWidget* button = part<QWidget>(window, QStringLiteral("FiyatlaSatGrup%1").arg(c.k));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->geometry(), c.at);
        // Button k shows the k-th group added. Text order of names would put GRUP 10 on the second
        // button instead.
        EXPECT_EQ(static_cast<QLabel*>(button)->text(), QStringLiteral("GRUP %1").arg(c.k));
    }
    // The extra group is dropped entirely: no widget carries its number and no label shows its
    // name.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("FiyatlaSatGrup21")), nullptr);
    for (QLabel* label : window->findChildren<QLabel*>())
        EXPECT_NE(label->text(), QStringLiteral("GRUP 21"));
}

TEST_F(SaleToolWindowsTest, GroupSettingsEditOnlyTheFlagAndTheMargin)
{
    // Flag 0 and a NULL margin, so the group starts without a button.
    const qint64 manav = addGroup(QStringLiteral("MANAV"), 0, QVariant());
    QPointer<TFormFiyatlaSat> window = TFormFiyatlaSat::open(*m_sale, &m_saleScreen);
    EXPECT_TRUE(window->groupButtons().isEmpty());
    // Image2 opens the settings as a child of the free-price window, which disables the free-price
    // window while settings stays usable.
    press(window, "Image2");
    auto* settings = window->findChild<TFormFIYATLASATGRUP*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(settings->isEnabled());

    QAbstractItemModel* model = part<QTableView>(settings, "DBGrid1")->model();
    const int row = model->rowCount() - 1; // GENEL is the first group of a new database
    EXPECT_EQ(model->index(row, 0).data().toString(), QStringLiteral("MANAV"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Grup Adı"));
    // The name column is read-only, both by its flags and by setData refusing a new name.
    EXPECT_FALSE(model->flags(model->index(row, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(row, 0), QStringLiteral("YENİ AD")));
    EXPECT_TRUE(model->setData(model->index(row, 1), QStringLiteral("1")));
    // The margin takes a decimal comma; the same value with a point is refused.
    EXPECT_TRUE(model->setData(model->index(row, 2), QStringLiteral("12,5")));
    EXPECT_FALSE(model->setData(model->index(row, 2), QStringLiteral("12.5")));
    // Rows cannot be removed from this grid.
    EXPECT_FALSE(model->removeRows(row, 1));
    // Exactly one message is shown across the refused edits and the refused removal.
    EXPECT_EQ(shown().shown().size(), 1);

    const std::optional<FreePriceGroup> stored = GroupStore(m_db.db()).byId(manav);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->KategoriAdi, QStringLiteral("MANAV"));
    EXPECT_EQ(stored->FiyatlaSat, 1);
    // The accepted edits were written straight to the database: the flag is 1, the margin 12,5 and
    // the name unchanged.
    EXPECT_EQ(stored->Kar, money("12.5"));

    settings->close();
    flushDeletes();
    // Closing the settings frees the free-price window. The sale screen stays disabled because the
    // free-price window is still open.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(m_saleScreen.isEnabled());
}

// --- Amount keypad ------------------------------------------------------------------------------

TEST_F(SaleToolWindowsTest, KeypadRefusesAnEmptyCart)
{
    // With an empty cart no window is created and nothing is disabled. The line id 1 is never
    // looked at.
    EXPECT_EQ(TFormTUTARGIR::open(*m_sale, 1, AmountKind::Quantity, &m_saleScreen), nullptr);
    EXPECT_EQ(shown().texts(), QStringList{QStringLiteral("Satılacak Ürünler Listesi Boş.")});
    EXPECT_TRUE(m_saleScreen.isEnabled());
}

TEST_F(SaleToolWindowsTest, KeypadSetsTheQuantityAndThePriceOfTheLine)
{
    addProduct(QStringLiteral("SU"), "1", "4");
    addProduct(QStringLiteral("EKMEK"), "2", "3");
    ASSERT_EQ(m_sale->addByBarcode("1").outcome, AddResult::Outcome::Added);
    ASSERT_EQ(m_sale->addByBarcode("2").outcome, AddResult::Outcome::Added);
    // The first cart line is SU. The keypad edits one line, chosen by its UrunSatisNo.
    const qint64 su = cart().first().UrunSatisNo;

    QPointer<TFormTUTARGIR> keypad = TFormTUTARGIR::open(*m_sale, su, AmountKind::Quantity, &m_saleScreen);
    ASSERT_TRUE(keypad);
    EXPECT_FALSE(m_saleScreen.isEnabled());
    QSignalSpy closed(keypad.data(), &TFormTUTARGIR::closed);
    for (const char* key : {"Label1", "Label12", "Label5"})
        press(keypad, QString::fromLatin1(key));
    // Label1 types "2", Label12 the comma and Label5 "5".
    EXPECT_EQ(part<QLineEdit>(keypad, "sEdit1")->text(), QStringLiteral("2,5"));
    // Label3 confirms: it stores the value and closes.
    press(keypad, "Label3");
    flushDeletes();
    EXPECT_FALSE(keypad);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(m_saleScreen.isEnabled());
    EXPECT_EQ(cart().first().BirimAdedi, money("2.5"));
    EXPECT_EQ(cart().first().UrunSatisTutari, money("10"));
    // 2,5 × 4 = 10 for SU, plus 3 for EKMEK, gives 13.
    EXPECT_EQ(m_sale->total(), money("13"));

    keypad = TFormTUTARGIR::open(*m_sale, su, AmountKind::Price, &m_saleScreen);
    // In price mode Label426 types "1" and Label13 types "0", so the unit price becomes 10.
    press(keypad, "Label426");
    press(keypad, "Label13");
    press(keypad, "Label3");
    flushDeletes();
    EXPECT_EQ(cart().first().BirimSatisFiyati, money("10"));
    EXPECT_EQ(cart().first().BirimAdedi, money("2.5"));
    // The quantity is kept, so SU becomes 2,5 × 10 = 25, plus 3, giving 28.
    EXPECT_EQ(m_sale->total(), money("28"));
    // The product keeps its price.
    QSqlQuery q(m_db.db());
    // The product seeded with barcode "1" is read back by SeriNumarasi. Its stored price is still
    // the raw value of 4, so the keypad changes only the cart line.
    ASSERT_TRUE(q.exec("SELECT BirimSatisFiyati FROM Urunler WHERE SeriNumarasi = '1'") && q.next());
    EXPECT_EQ(q.value(0).toLongLong(), money("4").raw());
}

TEST_F(SaleToolWindowsTest, KeypadRefusesEmptyZeroAndBadValuesAndStaysOpen)
{
    addProduct(QStringLiteral("SU"), "1", "4");
    ASSERT_EQ(m_sale->addByBarcode("1").outcome, AddResult::Outcome::Added);
    const qint64 su = cart().first().UrunSatisNo;
    QPointer<TFormTUTARGIR> keypad = TFormTUTARGIR::open(*m_sale, su, AmountKind::Quantity, &m_saleScreen);

    // Confirming an empty box gives the first message.
    press(keypad, "Label3");
    press(keypad, "Label13"); // 0
    // Confirming "0" gives the zero-quantity message.
    press(keypad, "Label3");
    press(keypad, "Label14"); // SİL
    // SİL on an empty box does nothing and shows no message, which is why only three messages
    // follow.
    press(keypad, "Label14"); // on an empty box
    press(keypad, "Label12");
    press(keypad, "Label12");
    // ",," is not a number, so confirming gives the third message.
    press(keypad, "Label3");
    EXPECT_EQ(shown().texts(), (QStringList{QStringLiteral("Değer Boş Gönderemezsiniz. Lütfen Değer giriniz."),
                                            QStringLiteral("Miktar sıfırdan büyük olmalıdır."),
                                            QStringLiteral("Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5).")}));
    ASSERT_TRUE(keypad);
    // None of the refusals touched the line: the quantity is still 1 and the window is still open.
    EXPECT_EQ(cart().first().BirimAdedi, Currency::fromUnits(1));

    // "VAZGEÇ" closes and leaves the line.
    press(keypad, "Label7");
    // Label7 closes without storing, and the total stays 4.
    flushDeletes();
    EXPECT_FALSE(keypad);
    EXPECT_EQ(m_sale->total(), money("4"));
}

TEST_F(SaleToolWindowsTest, KeypadFiltersTypedKeys)
{
    addProduct(QStringLiteral("SU"), "1", "4");
    ASSERT_EQ(m_sale->addByBarcode("1").outcome, AddResult::Outcome::Added);
    QPointer<TFormTUTARGIR> keypad =
        TFormTUTARGIR::open(*m_sale, cart().first().UrunSatisNo, AmountKind::Price, &m_saleScreen);
    QLineEdit* edit = part<QLineEdit>(keypad, "sEdit1");
    // The leading comma, the letter, the point and the extra commas disappear. The box keeps
    // digits with one comma after them.
    QTest::keyClicks(edit, ",12a.,,5");
    EXPECT_EQ(edit->text(), QStringLiteral("12,5"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace removes only the last character; the comma left at the end is allowed.
    EXPECT_EQ(edit->text(), QStringLiteral("12,"));
}

// --- Parked carts -------------------------------------------------------------------------------

TEST_F(SaleToolWindowsTest, ParkingWindowParksAndRecalls)
{
    // Parking needs a cart. With an empty cart and every slot free, no window is created.
    EXPECT_EQ(TFormBeklemeyeAlma::open(*m_sale, &m_saleScreen), nullptr);
    EXPECT_EQ(shown().texts(), QStringList{QStringLiteral("Beklemeye Alınacak Ürünler Listesi Boş.")});
    shown().clear();

    addProduct(QStringLiteral("SU"), "1", "12.5");
    addProduct(QStringLiteral("EKMEK"), "2", "7.5");
    m_sale->addByBarcode("1");
    m_sale->addByBarcode("2");
    // The discount text is set so that parking can be seen to clear it along with the cart.
    ASSERT_TRUE(m_sale->setDiscountText(QStringLiteral("1")).ok);

    QPointer<TFormBeklemeyeAlma> window = TFormBeklemeyeAlma::open(*m_sale, &m_saleScreen);
    ASSERT_TRUE(window);
    EXPECT_FALSE(m_saleScreen.isEnabled());
    EXPECT_EQ(part<QLabel>(window, "beklemeBtn")->text(), QStringLiteral("BEKLEMEYE\r\nAL"));
    QSignalSpy parked(window.data(), &TFormBeklemeyeAlma::parked);
    QSignalSpy closed(window.data(), &TFormBeklemeyeAlma::closed);
    // A slot's amount label parks just like its button. Slot 3 was free, so the cart goes there.
    press(window, "sLabelFX9"); // slot 3's amount label
    flushDeletes();
    EXPECT_FALSE(window);
    ASSERT_EQ(parked.count(), 1);
    // parked carries the slot number.
    EXPECT_EQ(parked.first().first().toInt(), 3);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(ParkedCarts(m_db.db()).allFree());
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_EQ(m_sale->total(), Currency());
    // Parking resets the sale: no lines, zero total, no discount text.
    EXPECT_EQ(m_sale->discountText(), QString());
    EXPECT_TRUE(m_saleScreen.isEnabled());

    // A new cart while slot 3 waits: recalling asks first; "Hayır" keeps the cart.
    addProduct(QStringLiteral("ÇAY"), "3", "2");
    m_sale->addByBarcode("3");
    window = TFormBeklemeyeAlma::open(*m_sale, &m_saleScreen);
    // An occupied slot's button changes its caption from parking to recalling.
    EXPECT_EQ(part<QLabel>(window, "beklemeBtn3")->text(), QStringLiteral("BEKLEYEN\r\nÇEK"));
    // 12,50 + 7,50 = 20,00. sLabelFX4, a free slot's label, shows nothing.
    EXPECT_EQ(part<QLabel>(window, "sLabelFX9")->text(), QStringLiteral("Tutar : 20,00"));
    EXPECT_EQ(part<QLabel>(window, "sLabelFX4")->text(), QString());
    shown().setNextAnswer(false);
    // Recalling over a non-empty cart asks first. With the answer no, the window stays open and
    // the ÇAY line stays in the cart.
    press(window, "beklemeBtn3");
    ASSERT_TRUE(window);
    EXPECT_EQ(cart().size(), 1);

    // "Evet" replaces it by the parked lines.
    QSignalSpy recalled(window.data(), &TFormBeklemeyeAlma::recalled);
    QSignalSpy closedAgain(window.data(), &TFormBeklemeyeAlma::closed);
    shown().setNextAnswer(true);
    // Pressed with the answer yes, this recalls slot 3, the only occupied one, replacing ÇAY by
    // the parked lines.
    press(window, "sLabelFX8");
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(recalled.count(), 1);
    ASSERT_EQ(closedAgain.count(), 1);
    EXPECT_TRUE(ParkedCarts(m_db.db()).allFree());
    ASSERT_EQ(cart().size(), 2);
    EXPECT_EQ(cart()[0].UrunAdi, QStringLiteral("SU"));
    EXPECT_EQ(m_sale->total(), money("20"));
    // The recalled slot is freed and the window has closed itself.
    EXPECT_FALSE(ParkedCartStore(m_db.db()).isOccupied(3));
}

TEST_F(SaleToolWindowsTest, ParkingWindowWithEverySlotFullSaysSoAndFreeSlotWithEmptyCartDoesNothing)
{
    addProduct(QStringLiteral("SU"), "1", "1");
    for (int slot = 1; slot <= 3; ++slot) {
        m_sale->addByBarcode("1");
        // Parks straight through the store, which empties the cart each time, so every slot ends
        // up holding one SU line.
        ASSERT_TRUE(ParkedCartStore(m_db.db()).park(slot));
    }
    // Called because the store changed the cart tables behind m_sale.
    m_sale->recount();
    m_sale->addByBarcode("1");
    QPointer<TFormBeklemeyeAlma> window = TFormBeklemeyeAlma::open(*m_sale, &m_saleScreen);
    // With every slot full and a cart to park, the message is shown, but the window still opens so
    // a parked cart can be recalled.
    EXPECT_EQ(shown().texts(),
              QStringList{QStringLiteral("Bekleme yerlerinin üçü de dolu, sepet beklemeye alınamaz.")});
    ASSERT_TRUE(window);
    // KAPAT closes without parking, leaving the one-line cart.
    press(window, "sBitBtn1"); // KAPAT
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(cart().size(), 1);

    // With one slot recalled into an empty cart, a free slot pressed with an empty cart parks nothing.
    m_sale->clear();
    // Recalling slot 2 frees it and fills the emptied cart, which the next clear empties again.
    ASSERT_TRUE(ParkedCartStore(m_db.db()).recall(2));
    m_sale->clear();
    // Unlike the first call in ParkingWindowParksAndRecalls, an empty cart opens the window here,
    // while slots 1 and 3 still hold carts.
    window = TFormBeklemeyeAlma::open(*m_sale, &m_saleScreen);
    ASSERT_TRUE(window);
    press(window, "beklemeBtn2");
    // A free slot pressed with an empty cart neither parks nor closes the window.
    EXPECT_TRUE(window);
    EXPECT_FALSE(ParkedCartStore(m_db.db()).isOccupied(2));
}

// --- Price check --------------------------------------------------------------------------------

TEST_F(SaleToolWindowsTest, PriceWindowBeepsShowsThePriceAndClosesItself)
{
    addProduct(QStringLiteral("ÇİKOLATA"), "77", "12.5", "15");
    // Price mode selects the second price, so the window shows 15,00 rather than 12,50.
    ASSERT_TRUE(m_sale->setPriceMode(true).ok);
    m_sale->setPriceCheckMode(true);
    const AddResult found = m_sale->addByBarcode("77");
    // In price-check mode a scanned barcode is only looked up; no line is added.
    ASSERT_EQ(found.outcome, AddResult::Outcome::PriceCheck);

    QPointer<TFormFiyatGor> window = TFormFiyatGor::open(found.product->UrunAdi, found.price, &m_saleScreen);
    // Opening the window makes exactly one call to the beeper, recorded as the pair (700, 500).
    EXPECT_EQ(test::testBeeper().beeps(), (QList<std::pair<int, int>>{{700, 500}}));
    EXPECT_EQ(part<QLabel>(window, "UrunAdi")->text(), QStringLiteral("ÇİKOLATA"));
    EXPECT_EQ(part<QLabel>(window, "UrunFiyati")->text(), QStringLiteral("15,00"));
    EXPECT_EQ(part<QLabel>(window, "Label1")->text(), QStringLiteral("5 sn sonra otomatik kapanacaktır."));
    EXPECT_FALSE(m_saleScreen.isEnabled());
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_EQ(PriceCheck::caption(m_sale->priceCheckMode()), QStringLiteral("Fiyat\r\nGör"));

    QTimer* timer = part<QTimer>(window, "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    QSignalSpy closed(window.data(), &TFormFiyatGor::closed);
    // Emits the timer's timeout at once instead of waiting five seconds; the window closes itself
    // on it.
    QMetaObject::invokeMethod(timer, "timeout");
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(m_saleScreen.isEnabled());
}

// Every pixel of the window's texts lies inside its rounded shape: a long name's first and last lines reach
// towards the cut corners. The name keeps clear of the close icon too.
TEST_F(SaleToolWindowsTest, PriceWindowKeepsItsTextsInsideItsRoundedShape)
{
    const QString names[] = {
        QStringLiteral("ŞEKERSİZ ÇİKOLATALI GOFRET ÜÇLÜ PAKET İĞDE AROMA"),
        QStringLiteral("ŞÖLEN ÇİKOLATALI GOFRET FINDIK KREMALI 36GR X 24"),
        QStringLiteral("MWMWMWMWMWMW ĞŞÜÖMWMW WMWMWMWMWMWMW MWMWMWMWMWMW"),
        QStringLiteral("MWMWMWMWMWMWĞŞÜÖMWMWWMWMWMWMWMWMWMWMWMWMWMWMWMWM"),
    };
    // When this variable names a directory, each window is also saved there as a picture for
    // inspection.
    const QString grabs = qEnvironmentVariable("KARVEN_WALK_GRABS");
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), screen)});
        for (int n = 0; n < int(std::size(names)); ++n) {
            const QString& name = names[n];
            // All four names are 48 characters, so every case tests the longest name the window
            // lays out.
            ASSERT_EQ(name.size(), 48);
            const std::string where = std::to_string(screen.width()) + " " + name.toStdString();
            // A seven-digit price with cents gives the widest price text.
            QPointer<TFormFiyatGor> window = TFormFiyatGor::open(name, money("1234567.89"), &m_saleScreen);
            ASSERT_TRUE(window);
            const QRegion shape = window->mask();
            // An empty mask would make every pixel count as outside.
            ASSERT_FALSE(shape.isEmpty()) << where;
            const QLabel* icon = part<QLabel>(window, "sImage1");
            ASSERT_NE(icon, nullptr);
            for (const char* objectName : {"UrunAdi", "UrunFiyati", "Label1", "sImage1"}) {
                auto* label = part<QLabel>(window, objectName);
                ASSERT_NE(label, nullptr) << objectName;
                // The label's own ink: its text drawn on a clear image, without any background.
                QImage ink(label->size(), QImage::Format_ARGB32_Premultiplied);
                // Starts fully transparent, so only what the label draws leaves any alpha.
                ink.fill(Qt::transparent);
                // Only DrawChildren is passed, without DrawWindowBackground, so the label's
                // background is left out and just its ink lands in the image.
                label->render(&ink, QPoint(), QRegion(), QWidget::DrawChildren);
                // Maps ink coordinates into window coordinates, where the mask is defined.
                const QPoint offset = label->mapTo(window.data(), QPoint(0, 0));
                int outside = 0;
                QPoint first;
                for (int y = 0; y < ink.height(); ++y) {
                    const auto* line = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
                    for (int x = 0; x < ink.width(); ++x) {
                        const QPoint at = offset + QPoint(x, y);
                        // Text over the close icon counts as a fault too, except for the icon's
                        // own pixels.
                        const bool underIcon = label != icon && icon->geometry().contains(at);
                        // Alpha above 64 ignores faint anti-aliased edges. The post-increment
                        // records only the first bad pixel, for the message.
                        if (qAlpha(line[x]) > 64 && (!shape.contains(at) || underIcon) && outside++ == 0)
                            first = at;
                    }
                }
                EXPECT_EQ(outside, 0) << where << " " << objectName << ": first at " << first.x() << "," << first.y();
            }
            if (!grabs.isEmpty()) {
                QImage picture = window->grab().toImage();
                QPainter painter(&picture);
                // Clips to everything outside the shape and tints it translucent magenta, so the
                // cut corners show in the saved picture.
                painter.setClipRegion(QRegion(picture.rect()) - shape);
                painter.fillRect(picture.rect(), QColor(255, 0, 255, 96));
                painter.end();
                picture.save(QDir(grabs).filePath(QStringLiteral("FiyatGor-%1-%2.png").arg(screen.width()).arg(n)));
            }
            // Each screen size and name combination gets a fresh window.
            window->close();
            flushDeletes();
        }
    }
}

TEST_F(SaleToolWindowsTest, PriceWindowClosesOnItsIcon)
{
    QPointer<TFormFiyatGor> window = TFormFiyatGor::open(QStringLiteral("SU"), money("4"), &m_saleScreen);
    // The icon closes the window and releases the sale screen.
    press(window, "sImage1");
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_TRUE(m_saleScreen.isEnabled());
}

} // namespace
