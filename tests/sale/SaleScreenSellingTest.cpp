// Selling and the screen's shell through the real widgets.
#include "SaleScreenFixture.h"

#include "platform/ui/TextFitting.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/UnitARATOPLAM.h"
#include "sale/logic/CashierSale.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QWindow>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

// Reads the count from the grid's model, so it gives every line the model holds whether or not it
// is scrolled into view; the tests take it as the number of cart lines on screen.
int rows(const QTableView* grid)
{
    return grid->model()->rowCount();
}

// Types a barcode as a scanner in keyboard mode sends it: one press per character, capitals with Shift, then Enter.
void scan(QLineEdit* box, const QString& barcode)
{
    // Each character is its own press and release, so the box's input handling sees the barcode
    // one key at a time rather than as one pasted string.
    for (const QChar c : barcode) {
        const QChar upper = c.toUpper();
        // Only A to Z after upper-casing and the ten digits count as keys with a code of their
        // own; Ş, ı, blanks, dashes, slashes, the group separator and the zero-width character do
        // not, since the upper case of Ş is still Ş, outside A to Z.
        const bool keyed = (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        // A keyed character's code is its upper-case letter or digit, since Qt::Key_A to Key_Z and
        // Key_0 to Key_9 equal those code points; any other character goes as Key_unknown and
        // reaches the box through the event's text alone.
        const Qt::Key key = keyed ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        // Shift goes with a character only when it is itself upper case: "A" is Key_A with Shift,
        // "a" is Key_A with no modifier, "-" is Key_unknown with no modifier, and "Ş" is
        // Key_unknown with Shift.
        QTest::sendKeyEvent(QTest::Click, box, key, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

} // namespace

TEST_F(SaleScreenTest, ScanAndPayCashRecordsTheSale)
{
    // Prices are in ten-thousandths: 125000 shows as 12,50, both in the line's amount column and
    // in the total label below.
    addProduct(QStringLiteral("EKMEK"), "8690001", 125000);
    // Stock is set to 100000 so the sale's deduction can be read off: one sold unit is 10000 here,
    // leaving the 90000 checked after payment.
    exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 100000"));
    // The cash-receipt setting is fixed before the screen is shown; with it, the payment below is
    // expected to raise no prompt at all.
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
    show();

    auto* barcode = child<QLineEdit>("seriNumarasi");
    barcode->setFocus();
    // keyClicks only types the digits into the box; nothing is looked up until the Return that
    // follows.
    QTest::keyClicks(barcode, QStringLiteral("8690001"));
    QTest::keyClick(barcode, Qt::Key_Return);

    auto* grid = child<QTableView>("DBGrid1");
    // ASSERT rather than EXPECT, so the cell reads below never run against an empty model.
    ASSERT_EQ(rows(grid), 1);
    EXPECT_TRUE(grid->isEnabled());
    // Column 1 holds the product name and column 4 the line's amount, 1 × 12,50 here.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("EKMEK"));
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("12,50"));
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("12,50"));
    // A found barcode leaves the box empty for the next scan.
    EXPECT_TRUE(barcode->text().isEmpty());

    press("NakitSatis");
    // One press of the cash button writes one sale, with one sold line, typed NAKIT, at the cart's
    // 125000.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Satislar").toInt(), 1);
    EXPECT_EQ(scalar("SELECT SatisTipi FROM Satislar").toString(), QStringLiteral("NAKIT"));
    EXPECT_EQ(scalar("SELECT ToplamTutar FROM Satislar").toLongLong(), 125000);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SatilanUrunler").toInt(), 1);
    // 100000 − 10000 = 90000: the stock falls by the one unit sold.
    EXPECT_EQ(scalar("SELECT StoktakiBirimMiktari FROM Urunler").toLongLong(), 90000);
    // The cart table is emptied once the sale is written, and the grid and the label below follow
    // it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
    EXPECT_EQ(rows(grid), 0);
    // An empty cart leaves the grid disabled, where it was enabled while it held a line.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("0,00"));
    // On failure the prompt texts are printed, joined by " | ", to show what was asked.
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenTest, AnUnknownBarcodeBeepsAndSaysSo)
{
    show();
    auto* barcode = child<QLineEdit>("seriNumarasi");
    // Return in an empty box looks nothing up, so no beep is recorded.
    QTest::keyClick(barcode, Qt::Key_Return); // an empty box does nothing
    EXPECT_TRUE(beeper().beeps().isEmpty());
    QTest::keyClicks(barcode, QStringLiteral("123"));
    QTest::keyClick(barcode, Qt::Key_Return);
    // ASSERT, so first() below is never called on an empty list.
    ASSERT_EQ(beeper().beeps().size(), 1);
    // The one recorded beep must be exactly the pair (700, 200).
    EXPECT_EQ(beeper().beeps().first(), std::make_pair(700, 200));
    // One message, and no other.
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Bu Ürün Kayıtlı Değil.")});
    // A barcode that is not found also leaves the box empty, and no line is added.
    EXPECT_TRUE(barcode->text().isEmpty());
    EXPECT_EQ(rows(child<QTableView>("DBGrid1")), 0);
}

TEST_F(SaleScreenTest, AScannedBarcodeSellsExactlyItsOwnProduct)
{
    // Stock entry and the import keep letters in barcodes, Turkish ones and blanks inside too; "123" and "12" are
    // there to be sold by mistake if the box dropped the letters.
    const struct
    {
        const char* name;
        QString barcode;
    } products[] = {{"RAKAMLI", QStringLiteral("123")},
                    {"HARFLI", QStringLiteral("ABC123")},
                    {"ON IKI", QStringLiteral("12")},
                    {"ORTA BARKOD", QStringLiteral("KARVENORTABARKOD12")},
                    {"TURKCE", QStringLiteral("ŞİĞ-ÇÖÜ ığ/5")}};
    // Every product costs 10000, shown as 1,00; only the barcodes differ, so the cart's names
    // alone tell which product a scan sold.
    for (const auto& p : products)
        addProduct(QString::fromUtf8(p.name), p.barcode, 10000);
    // 1000000 of stock for each product, a hundred units at 10000 each, well beyond the eleven
    // scans below.
    exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000"));
    show();
    auto* barcode = child<QLineEdit>("seriNumarasi");

    const struct
    {
        QString keys;     // as the scanner sends them
        QString typed;    // what the box then holds
        const char* sold; // nullptr: not found
    } scans[] = {
        {QStringLiteral("ABC123"), QStringLiteral("ABC123"), "HARFLI"},
        {QStringLiteral("KARVENORTABARKOD12"), QStringLiteral("KARVENORTABARKOD12"), "ORTA BARKOD"},
        {QStringLiteral("ŞİĞ-ÇÖÜ ığ/5"), QStringLiteral("ŞİĞ-ÇÖÜ ığ/5"), "TURKCE"},
        {QStringLiteral("123"), QStringLiteral("123"), "RAKAMLI"},
        // The look-up is exact: small letters are another barcode.
        {QStringLiteral("abc123"), QStringLiteral("abc123"), nullptr},
        // A scanner's group separator and a zero-width character never reach the box.
        {QStringLiteral("AB\x1d"
                        "C\u200b123"),
         QStringLiteral("ABC123"), "HARFLI"},
        // Blanks around a barcode are dropped, as the import drops them; those inside are the barcode's own.
        {QStringLiteral("123 "), QStringLiteral("123 "), "RAKAMLI"},
        {QStringLiteral("  ABC123"), QStringLiteral("  ABC123"), "HARFLI"},
        {QStringLiteral(" \u00a0ŞİĞ-ÇÖÜ ığ/5 \u3000"), QStringLiteral(" \u00a0ŞİĞ-ÇÖÜ ığ/5 \u3000"), "TURKCE"},
        {QStringLiteral("ŞİĞ-ÇÖÜ  ığ/5"), QStringLiteral("ŞİĞ-ÇÖÜ  ığ/5"), nullptr},
        {QStringLiteral("1 23"), QStringLiteral("1 23"), nullptr},
    };
    // Quantities on the till by product name, from the cart table.
    const auto onTheTill = [this] {
        // Sums BirimAdedi per UrunAdi over the cart table, so a second sale of a name shows as its
        // sum growing rather than as a new key.
        QMap<QString, qint64> quantities;
        QSqlQuery q(m_database.db());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in a function
        // returning void, and this lambda returns the map.
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT UrunAdi, SUM(BirimAdedi) FROM GeciciSatilanUrunler GROUP BY UrunAdi")));
        while (q.next())
            quantities.insert(q.value(0).toString(), q.value(1).toLongLong());
        return quantities;
    };
    for (const auto& s : scans) {
        // SCOPED_TRACE prints the keys of the failing scan with each failure inside the loop.
        SCOPED_TRACE(s.keys.toStdString());
        // Cleared so that each scan's prompts are judged on their own.
        prompt().clear();
        // The snapshot taken before the scan; whatever has changed after Enter is what the scan
        // sold.
        const QMap<QString, qint64> before = onTheTill();
        barcode->setFocus();
        scan(barcode, s.keys);
        EXPECT_EQ(barcode->text(), s.typed);
        QTest::keyClick(barcode, Qt::Key_Return);
        // Found or not, Enter leaves the box empty.
        EXPECT_TRUE(barcode->text().isEmpty());
        const QMap<QString, qint64> after = onTheTill();
        QStringList added;
        // QMap iterates in key order, so more than one changed name would come out sorted; names
        // that left the cart are not looked for, since no scan removes lines.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // before.value() gives 0 for a name not yet on the till, so a product's first sale
            // counts as a change.
            if (it.value() != before.value(it.key()))
                added << it.key();
        }
        // Exactly the expected name, or nothing when sold is nullptr.
        EXPECT_EQ(added, s.sold ? QStringList{QString::fromUtf8(s.sold)} : QStringList());
        // The unknown-product message appears exactly when nothing is sold; a sale raises no
        // message.
        EXPECT_EQ(prompt().texts(), s.sold ? QStringList() : QStringList{QStringLiteral("Bu Ürün Kayıtlı Değil.")});
    }
    // Blanks alone are an empty box: nothing is looked up or said.
    prompt().clear();
    // Three blanks, each typed as its own press.
    scan(barcode, QStringLiteral("   "));
    QTest::keyClick(barcode, Qt::Key_Return);
    // Neither the not-found message nor any other appears.
    EXPECT_TRUE(prompt().texts().isEmpty()) << prompt().texts().join(u'|').toStdString();
    // Cleared so the next check starts from an empty box, whatever the blanks left in it.
    barcode->clear();
    // Backspace still edits the box.
    scan(barcode, QStringLiteral("AB1"));
    // "AB1" less its last character gives "AB", so the key handling lets Backspace through.
    QTest::keyClick(barcode, Qt::Key_Backspace);
    EXPECT_EQ(barcode->text(), QStringLiteral("AB"));
}

// A barcode of letters shows whole in the box as it is scanned, its font shrinking as a figure's does down to
// the smallest readable size (at 1024 pixels that holds 28 letters; more scroll, as the box always did).
TEST_F(SaleScreenTest, ALongBarcodeShowsWholeInTheBox)
{
    // Each size is paired with the longest barcode expected to show whole there: 32 letters and
    // digits at 1366 pixels wide, 28 at 1024.
    const struct
    {
        QSize size;
        QString longest;
    } cases[] = {{QSize(1366, 768), QStringLiteral("KARVENORTABARKODKARVENORTABARK32")},
                 {QSize(1024, 768), QStringLiteral("KARVENORTABARKODKARVENORTABA")}};
    // Each case shows the screen afresh at its own size.
    for (const auto& [size, longest] : cases) {
        show(size);
        auto* barcode = child<QLineEdit>("seriNumarasi");
        barcode->setFocus();
        // Typed key by key, so the font is adjusted as the characters arrive.
        scan(barcode, longest);
        // ASSERT, because the width checks below mean nothing if the box dropped characters.
        ASSERT_EQ(barcode->text(), longest);
        // The shrunk font never goes below minimumScreenPixelSize; a failure prints the screen
        // width.
        EXPECT_GE(fontPixelSize(barcode->font()), minimumScreenPixelSize) << size.width();
        // The text's advance in the box's own font fits inside the box's text area, so nothing
        // scrolls out of sight.
        EXPECT_LE(QFontMetricsF(barcode->font()).horizontalAdvance(longest), textArea(barcode).width()) << size.width();
    }
}

TEST_F(SaleScreenTest, MultiplierSetsDiscountAndLineButtons)
{
    // SU costs 25000, which is 2,50.
    addProduct(QStringLiteral("SU"), "5", 25000);
    show();
    auto* barcode = child<QLineEdit>("seriNumarasi");
    auto* edit2 = child<QLineEdit>("Edit2");

    // The multiplier button sets Edit2 to 3 before the scan.
    press("sSpeedButton3"); // "3x"
    EXPECT_EQ(edit2->text(), QStringLiteral("3"));
    QTest::keyClicks(barcode, QStringLiteral("5"));
    QTest::keyClick(barcode, Qt::Key_Return);
    // 3 × 2,50 = 7,50.
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("7,50"));
    // The multiplier goes back to 1 after one scan, so it applies only to the next scanned line.
    EXPECT_EQ(edit2->text(), QStringLiteral("1"));

    // "»" walks the three sets: 2x becomes 10x, then 18x, then 2x again.
    const QStringList captions = {QStringLiteral("10x"), QStringLiteral("18x"), QStringLiteral("2x")};
    // Each pass presses switches[i] and expects captions[i] on sSpeedButton2.
    const QStringList switches = {QStringLiteral("sSpeedButton12"), QStringLiteral("sSpeedButton13"),
                                  QStringLiteral("sSpeedButton14")};
    for (int i = 0; i < 3; ++i) {
        press(switches[i]);
        EXPECT_EQ(child<QPushButton>("sSpeedButton2")->text(), captions[i]);
        // The shown button follows (i + 1) % 3: pass 0 gives 1 and BitBtn15, pass 1 gives 2 and
        // BitBtn16, pass 2 gives 0 and BitBtn14, so the first set is back after three presses.
        EXPECT_TRUE(child((i + 1) % 3 == 0 ? "BitBtn14" : (i + 1) % 3 == 1 ? "BitBtn15" : "BitBtn16")->isVisible());
    }

    // The discount box takes digits and one comma, never a leading one; the total shows less the discount.
    auto* discount = child<QLineEdit>("indirim");
    discount->clear();
    // ",2a,5": the leading comma is refused, "2" is taken, "a" is refused, the comma is taken as
    // the only one, then "5", leaving "2,5".
    QTest::keyClicks(discount, QStringLiteral(",2a,5"));
    EXPECT_EQ(discount->text(), QStringLiteral("2,5"));
    // The discount is an amount, not a share: 7,50 − 2,50 = 5,00.
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("5,00"));
    discount->clear();
    // Clearing the box puts the full 7,50 back in the label.
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("7,50"));

    press("sSpeedButton5"); // "SATIR\r\nSİL"
    // The only line is removed, and the total falls to 0,00.
    EXPECT_EQ(rows(child<QTableView>("DBGrid1")), 0);
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("0,00"));
    // A second delete over an empty cart gives the empty-list message instead.
    press("sSpeedButton5");
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Satılacak Ürünler Listesi Boş.")});
}

TEST_F(SaleScreenTest, SaleCancelEmptiesEverything)
{
    addProduct(QStringLiteral("SU"), "5", 25000);
    seed().customer(QStringLiteral("ALİ VELİ"));
    show();
    auto* barcode = child<QLineEdit>("seriNumarasi");
    // Three scans of the same barcode.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(barcode, QStringLiteral("5"));
        QTest::keyClick(barcode, Qt::Key_Return);
    }
    auto* customer = child<QComboBox>("comboMusteriAdi");
    customer->setCurrentIndex(customer->findText(QStringLiteral("ALİ VELİ")));
    // activated is emitted by hand because QComboBox::setCurrentIndex emits currentIndexChanged
    // but not activated, which Qt sends only on a user's choice; the sale takes the customer from
    // this signal.
    emit customer->activated(customer->currentIndex());
    EXPECT_EQ(m_screen->sale().customerName(), QStringLiteral("ALİ VELİ"));

    // One press clears the cart, the total, the customer, the multiplier and the discount box, all
    // checked below.
    press("sSpeedButton6"); // "SATIŞ\r\nİPTAL"
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(customer->currentText().isEmpty());
    // The customer number drops to 0, not just the shown name.
    EXPECT_EQ(m_screen->sale().customerNo(), 0);
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), QStringLiteral("1"));
    EXPECT_TRUE(child<QLineEdit>("indirim")->text().isEmpty());
}

TEST_F(SaleScreenTest, ACustomerNameThatNobodyHasEmptiesTheBox)
{
    seed().customer(QStringLiteral("ALİ VELİ"));
    show();
    auto* customer = child<QComboBox>("comboMusteriAdi");
    // "A" begins "ALİ VELİ" but names nobody in full, and the box is still emptied with no
    // customer number, so a prefix alone chooses no one.
    QTest::keyClicks(customer->lineEdit(), QStringLiteral("A"));
    EXPECT_TRUE(customer->currentText().isEmpty());
    EXPECT_EQ(m_screen->sale().customerNo(), 0);
}

TEST_F(SaleScreenTest, ACartLeftByACrashIsShownWithItsTotal)
{
    // A line written straight to the cart table before the screen exists: 20000 units at 15000 is
    // 2 × 1,50 = 3,00, held in UrunSatisTutari as 30000.
    exec(QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, BirimSatisFiyati, "
                        "UrunSatisTutari) VALUES (1, 0, 'KALAN', 20000, 15000, 30000)"));
    // Showing the screen reads the leftover line in, with its total.
    show();
    EXPECT_EQ(rows(child<QTableView>("DBGrid1")), 1);
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("3,00"));
}

TEST_F(SaleScreenTest, TheCartIsShownNewestFirstAndTheNewestLineIsCurrent)
{
    // Two older lines at 1,00 and 2,00, with ESKİ 2 inserted after ESKİ 1.
    exec(QStringLiteral("INSERT INTO GeciciSatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, BirimSatisFiyati, "
                        "UrunSatisTutari) VALUES (1, 0, 'ESKİ 1', 10000, 10000, 10000), "
                        "(1, 0, 'ESKİ 2', 10000, 20000, 20000)"));
    addProduct(QStringLiteral("YENİ"), "5", 30000);
    show();
    auto* grid = child<QTableView>("DBGrid1");
    // The names in the grid's row order, top first.
    const auto names = [grid] {
        QStringList names;
        for (int row = 0; row < rows(grid); ++row)
            names << grid->model()->index(row, 1).data().toString();
        return names;
    };
    const auto currentName = [grid] {
        // With nothing selected, value(0) gives an invalid index whose row is -1, so the lookup
        // yields an empty name rather than failing.
        return grid->model()->index(grid->selectionModel()->selectedRows().value(0).row(), 1).data().toString();
    };
    // The later insert is on top: the grid is ordered newest first.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ESKİ 2"), QStringLiteral("ESKİ 1")}));

    auto* barcode = child<QLineEdit>("seriNumarasi");
    QTest::keyClicks(barcode, QStringLiteral("5"));
    QTest::keyClick(barcode, Qt::Key_Return);
    // The scanned line goes above both older ones and becomes the selected row.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("YENİ"), QStringLiteral("ESKİ 2"), QStringLiteral("ESKİ 1")}));
    EXPECT_EQ(currentName(), QStringLiteral("YENİ"));

    // "SATIR SİL" takes the current line, the newest; the next newest is current then.
    press("sSpeedButton5");
    // SATIR SİL took the newest line, and the selection moved to ESKİ 2.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ESKİ 2"), QStringLiteral("ESKİ 1")}));
    EXPECT_EQ(currentName(), QStringLiteral("ESKİ 2"));
    // 1,00 + 2,00 = 3,00 remain.
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("3,00"));
}

TEST_F(SaleScreenTest, KapatForACashierEndsTheProgramAndSignsOut)
{
    // Ureticiler row 1 gets Alan3 = 1, so the test can see which answer sets it back to 0.
    exec(QStringLiteral("UPDATE Ureticiler SET Alan3 = 1 WHERE UreticiNo = 1"));
    addProduct(QStringLiteral("SU"), "5", 25000);
    m_session = Session{QStringLiteral("AYŞE"), QStringLiteral("Kasiyer 3")};
    TFormUrunSatis& window = show();
    int ended = 0;
    int lowStock = 0;
    // The program's end is replaced by a counter, so the test process lives on to check what
    // happened.
    window.openers().endProgram = [&] { ++ended; };
    // Counting the low-stock rebuild shows that it runs on both answers.
    window.openers().rebuildLowStock = [&] { ++lowStock; };
    auto* barcode = child<QLineEdit>("seriNumarasi");
    QTest::keyClicks(barcode, QStringLiteral("5"));
    QTest::keyClick(barcode, Qt::Key_Return);

    // "Hayır": nothing closes and the sale stays as it was; the low-stock list is rebuilt all the same.
    prompt().setNextAnswer(false);
    // KAPAT, answered "Hayır".
    press("sSpeedButton1");
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Programı Kapatmak İstediğinizden Emin misiniz ?"));
    EXPECT_EQ(ended, 0);
    // The low-stock list is rebuilt even though nothing closes.
    EXPECT_EQ(lowStock, 1);
    // The flag stays at 1, the cart keeps its one line and the total stays 2,50.
    EXPECT_EQ(scalar("SELECT Alan3 FROM Ureticiler WHERE UreticiNo = 1").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 1);
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("2,50"));

    // Answered "Evet" this time.
    prompt().setNextAnswer(true);
    press("sSpeedButton1");
    // The end is called for once, the low-stock list is rebuilt a second time, the flag is cleared
    // and the cart is emptied.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(lowStock, 2);
    EXPECT_EQ(scalar("SELECT Alan3 FROM Ureticiler WHERE UreticiNo = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
}

TEST_F(SaleScreenTest, KapatForTheAdministratorHidesTheScreen)
{
    addProduct(QStringLiteral("SU"), "5", 25000);
    // The administrator's session gets a different question and no program end.
    m_session = Session{QStringLiteral("YÖNETİCİ"), QStringLiteral("Yönetici")};
    TFormUrunSatis& window = show();
    int ended = 0;
    window.openers().endProgram = [&] { ++ended; };
    auto* barcode = child<QLineEdit>("seriNumarasi");
    QTest::keyClicks(barcode, QStringLiteral("5"));
    QTest::keyClick(barcode, Qt::Key_Return);

    prompt().setNextAnswer(false);
    press("sSpeedButton1");
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("POS Ekranını Kapatmak İstediğinizden Emin misiniz ?"));
    // "Hayır" keeps the screen shown.
    EXPECT_TRUE(window.isVisible());

    prompt().setNextAnswer(true);
    press("sSpeedButton1");
    // "Evet" hides the screen instead of ending the program, and empties the cart and the total.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("0,00"));

    // The tile opens it again on the first page with an empty sale.
    window.quickSaleGrid()->showPage(9);
    // Page 9 is shown first, so landing back on page 1 proves that resetForOpening resets the
    // page; it is called before show(), as the tile would call it.
    window.resetForOpening();
    window.show();
    EXPECT_EQ(window.quickSaleGrid()->currentPage(), 1);
    // Panel1 and sPanel2 are shown again along with the first page.
    EXPECT_TRUE(child("Panel1")->isVisible());
    EXPECT_TRUE(child("sPanel2")->isVisible());
}

// The till's close through the window system (Alt+F4, a panel's close; or one held back while a box showed, which
// comes later as a plain close) is KAPAT's: the same question for the signed-in account. "Hayır" keeps the till and its
// cart, and the next scan joins it; "Evet" does what KAPAT does. While a window holds the till disabled, nothing.
TEST_F(SaleScreenTest, TheTillsCloseFromOutsideTakesKapatsRoad)
{
    // Two ways to close: through the QWindow, as the window system does, and through
    // QWidget::close, which is how a held-back request comes back.
    const std::pair<const char*, std::function<void(TFormUrunSatis&)>> roads[] = {
        {"the window system's close", [](TFormUrunSatis& w) { w.windowHandle()->close(); }},
        {"a close held back under a box", [](TFormUrunSatis& w) { w.close(); }},
    };
    addProduct(QStringLiteral("SU"), "5", 25000);
    // Every pair of session and road runs on a fresh screen.
    for (const bool cashier : {false, true}) {
        for (const auto& [road, closeTill] : roads) {
            SCOPED_TRACE(std::string(cashier ? "cashier: " : "administrator: ") + road);
            // Reset on each pass, because the cashier's "Evet" clears the flag.
            exec(QStringLiteral("UPDATE Ureticiler SET Alan3 = 1 WHERE UreticiNo = 1"));
            m_session = cashier ? Session{QStringLiteral("AYŞE"), QStringLiteral("Kasiyer 3")}
                                : Session{QStringLiteral("YÖNETİCİ"), QStringLiteral("Yönetici")};
            TFormUrunSatis& window = show();
            int ended = 0;
            // The program's end is a counter here, so the cashier's screen stays shown after
            // "Evet".
            window.openers().endProgram = [&] { ++ended; };
            auto* barcode = child<QLineEdit>("seriNumarasi");
            const auto scanWater = [&] {
                QTest::keyClicks(barcode, QStringLiteral("5"));
                QTest::keyClick(barcode, Qt::Key_Return);
            };
            // Counts the cart lines in the table.
            const auto lines = [&] { return scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(); };
            scanWater();
            ASSERT_EQ(lines(), 1);
            // Cleared so that only the questions the closing asks are counted below.
            prompt().clear();

            // Held disabled by a window over it, the till is closed by nothing, as KAPAT takes no touch then.
            window.setEnabled(false);
            // With the window disabled, the close asks nothing and the window stays.
            closeTill(window);
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(prompt().texts().isEmpty()) << prompt().texts().join(u'|').toStdString();
            // Enabled again for the questions that follow.
            window.setEnabled(true);

            prompt().setNextAnswer(false);
            closeTill(window);
            // ASSERT exactly one question, the one for the session's account.
            ASSERT_EQ(prompt().texts(), QStringList{cashier ? QStringLiteral("Programı Kapatmak İstediğinizden Emin "
                                                                             "misiniz ?")
                                                            : QStringLiteral("POS Ekranını Kapatmak İstediğinizden "
                                                                             "Emin misiniz ?")});
            EXPECT_TRUE(window.isVisible());
            // "Hayır" keeps the till and its one line, at a total of 2,50.
            EXPECT_EQ(lines(), 1);
            EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("2,50"));
            scanWater();
            // A second scan of the same barcode makes a second line, so the kept cart is the one
            // the next sale joins.
            EXPECT_EQ(lines(), 2);

            prompt().setNextAnswer(true);
            closeTill(window);
            // "Evet" empties the cart of both lines.
            EXPECT_EQ(lines(), 0);
            // After "Evet" the cashier's screen stays shown, with its end left to the counter,
            // while the administrator's is hidden.
            EXPECT_EQ(window.isVisible(), cashier) << "the administrator goes back to the main window";
            EXPECT_EQ(ended, cashier ? 1 : 0);
            // Only the cashier's close clears the flag; the administrator's leaves it at 1.
            EXPECT_EQ(scalar("SELECT Alan3 FROM Ureticiler WHERE UreticiNo = 1").toInt(), cashier ? 0 : 1);
            // The queued answer was used up, so each close asked exactly one question.
            EXPECT_EQ(prompt().pendingAnswers(), 0);
            // The screen is dropped so that the next pass's show() builds a new one.
            m_screen.reset();
        }
    }
}

TEST_F(SaleScreenTest, EscClosesTheMainWindowsActiveChild)
{
    TFormUrunSatis& window = show();
    int closed = 0;
    // Counts the calls to close the main window's active child.
    window.openers().closeActiveChildWindow = [&] { ++closed; };
    window.activateWindow();
    // Waits until the screen is the active window, so the keys go to it as they would at the till.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Esc in the barcode box closes one child.
    QTest::keyClick(child("seriNumarasi"), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    // Any other key calls nothing more.
    QTest::keyClick(child("seriNumarasi"), Qt::Key_A);
    EXPECT_EQ(closed, 1);
}

TEST_F(SaleScreenTest, PageButtonsAndSetSwitches)
{
    show();
    // The pages shown, out of Panel1 to Panel14; each press should leave exactly one.
    const auto visiblePages = [this] {
        QList<int> pages;
        for (int p = 1; p <= 14; ++p)
            if (child(QStringLiteral("Panel%1").arg(p))->isVisible())
                pages.append(p);
        return pages;
    };
    EXPECT_EQ(visiblePages(), QList<int>{1});
    // Each page button shows its own page: sSpeedButton46 gives 5, 43 gives 2, 41 gives 8, 49
    // gives 14 and 56 gives 1.
    press("sSpeedButton46");
    EXPECT_EQ(visiblePages(), QList<int>{5});
    press("sSpeedButton43");
    EXPECT_EQ(visiblePages(), QList<int>{2});
    press("sSpeedButton41");
    EXPECT_EQ(visiblePages(), QList<int>{8});
    // Page 8 also swaps sPanel2 for sPanel19, and page 1 brings sPanel2 back.
    EXPECT_TRUE(child("sPanel19")->isVisible());
    EXPECT_FALSE(child("sPanel2")->isVisible());
    press("sSpeedButton49");
    EXPECT_EQ(visiblePages(), QList<int>{14});
    press("sSpeedButton56");
    EXPECT_EQ(visiblePages(), QList<int>{1});
    EXPECT_TRUE(child("sPanel2")->isVisible());
}

TEST_F(SaleScreenTest, TheButtonMenuKnowsWhichButtonWasPressed)
{
    // SİMİT is put on quick-sale button 30 through the fourth argument, so Label30 is a loaded
    // button and Label12 an empty one.
    addProduct(QStringLiteral("SİMİT"), "2", 50000, "30");
    TFormUrunSatis& window = show();
    QList<int> put;
    // Records each button number that the menu or a press asks to put a product on.
    window.openers().putProductOnButton = [&](int number) { put.append(number); };

    // A right press on Label37 records "37" as the pressed button and opens PopupMenu2.
    QTest::mouseClick(child("Label37"), Qt::RightButton);
    EXPECT_EQ(window.Label450(), QStringLiteral("37"));
    auto* menu = child<QMenu>("PopupMenu2");
    EXPECT_TRUE(menu->isVisible());
    // Five of the menu's actions are visible for this press.
    int visible = 0;
    for (QAction* action : menu->actions())
        visible += action->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 5);
    // Triggering N1 asks to put a product on button 37, the one that was pressed.
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("N1"))
            action->trigger();
    // Hidden so that the open popup takes none of the presses that follow.
    menu->hide();
    EXPECT_EQ(put.value(0), 37);

    // A left press on a loaded button sells it; on an empty one it offers to put a product there.
    QTest::mouseClick(child("Label30"), Qt::LeftButton);
    // A left press on the loaded button records 30 and adds its product as one cart line.
    EXPECT_EQ(window.Label450(), QStringLiteral("30"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 1);
    prompt().setNextAnswer(true);
    // The empty button, with "Evet" queued: the question is asked and button 12 is handed on.
    QTest::mouseClick(child("Label12"), Qt::LeftButton);
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Ürünü olan butona Ürün eklemek ister misiniz?"));
    EXPECT_EQ(put.last(), 12);

    // The selector's menu comes on a right press only.
    QTest::mouseClick(child("sSpeedButton42"), Qt::RightButton);
    // A right press on the selector opens PopupMenu1.
    EXPECT_TRUE(child<QMenu>("PopupMenu1")->isVisible());
    child<QMenu>("PopupMenu1")->hide();
}

TEST_F(SaleScreenTest, PriceModeRelabelsTheButtonsAndPricesNewLines)
{
    // A second price of 30000 and quick button 9, written straight to the table.
    exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, BirimSatisFiyati2, "
                        "HIZLIBUTON_NO) VALUES ('SU', '5', 25000, 30000, '9')"));
    show();
    // Turning the mode on relabels the switch itself.
    press("sSpeedButton17");
    EXPECT_EQ(child<QPushButton>("sSpeedButton17")->text(), QStringLiteral("Fiyat Modu\nAktif"));
    // The button caption is the name, "\r\n", then the second price, 3,00.
    EXPECT_EQ(m_screen->quickSaleGrid()->button(9)->caption(), QStringLiteral("SU\r\n3,00"));
    auto* barcode = child<QLineEdit>("seriNumarasi");
    QTest::keyClicks(barcode, QStringLiteral("5"));
    QTest::keyClick(barcode, Qt::Key_Return);
    // A scanned line takes the second price too.
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("3,00"));
    press("sSpeedButton17");
    // Turning the mode off brings the first price back to the caption.
    EXPECT_EQ(m_screen->quickSaleGrid()->button(9)->caption(), QStringLiteral("SU\r\n2,50"));
}

TEST_F(SaleScreenTest, TheSubtotalOpensOnlyOverACartWithLines)
{
    addProduct(QStringLiteral("SU"), "5", 25000);
    TFormUrunSatis& window = show();
    // With an empty cart, the credit-sale button shows the empty-list message and opens no
    // subtotal window.
    press("VeresiyeSatis");
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Satılacak Ürünler Listesi Boş.")});
    EXPECT_EQ(window.findChild<TFormARATOPLAM*>(), nullptr);

    auto* barcode = child<QLineEdit>("seriNumarasi");
    QTest::keyClicks(barcode, QStringLiteral("5"));
    QTest::keyClick(barcode, Qt::Key_Return);
    press("VeresiyeSatis");
    // The subtotal opens as a child of the screen, found here by its type.
    auto* subtotal = window.findChild<TFormARATOPLAM*>();
    ASSERT_NE(subtotal, nullptr);
    EXPECT_TRUE(subtotal->isVisible());
    // The screen stays disabled while the subtotal is shown and is enabled again once it closes.
    EXPECT_FALSE(window.isEnabled());
    subtotal->close();
    EXPECT_TRUE(window.isEnabled());
}
