/*
 * End-to-end tests of the back-office customer windows inside the main window: the customer card,
 * the debt window with its payments list, the sales details, the returns window and the expenses
 * window, plus the past receipt report. Each test starts from the CustomerWindows fixture and
 * seeds data through ShopSeed or by SQL. It opens a window by clicking its home tile, drives it
 * with the WindowDriver helpers, and checks grids, labels, the prompts recorded by testPrompt and
 * the stored rows. Prompt answers are set with setNextAnswer before the click that asks.
 */
#include "report/ReportTestSupport.h"
#include "shell/ProgramDatabase.h"
#include "support/Money.h"
#include "support/ReportProgressDriver.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/ShopSeed.h"

#include "customers/UnitYapilmisOdemeler.h"
#include "customers/logic/PastReceipt.h"
#include "customers/logic/SalesStatistics.h"
#include "data/CartStore.h"
#include "data/CustomerStore.h"
#include "data/ProductStore.h"
#include "data/SaleStore.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "platform/ui/HomeTileButton.h"
#include "report/BuiltinReports.h"
#include "report/ui/ReportPreview.h"
#include "sale/UnitUrunSatis.h"
#include "shell/Mdiunit.h"

#include <QDateEdit>
#include <QFile>
#include <QMdiArea>
#include <QTableView>
#include <QTimer>

#include <memory>

using namespace karven;
using namespace karven::test;

namespace {

// The main window over a fresh shop, opened as the administrator opens the back office.
class CustomerWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file is removed so every test starts from default settings, and the screen
        // is pinned to 1366 × 768, the size the layout checks measure against.
        QFile::remove(SettingsStore().filePath());
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        main = std::make_unique<TMdiForm>(session);
        main->show();
        main->Timer1Timer(); // no account: nobody signs in
    }

    void TearDown() override
    {
        // Every other visible top-level window is closed and its deletion run before the till and
        // then the main window are released. The second flush runs deletions posted during that
        // teardown, and the screen override is dropped for the next test.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != main.get() && w->isVisible())
                w->close();
        }
        flushDeletes();
        till.reset();
        main.reset();
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    QSqlDatabase db() const { return Database::connection(); }
    ShopSeed seed() const { return ShopSeed(db()); }

    // Taps a home tile and returns the back-office window it opened.
    QWidget* tile(int k, const char* window)
    {
        QTest::mouseClick(part(main.get(), QStringLiteral("sSpeedButton%1").arg(k)), Qt::LeftButton);
        // The window is looked up as a child of the main window; a missing or hidden one fails the
        // test but is still returned, so callers ASSERT on it.
        QWidget* opened = main->findChild<QWidget*>(QString::fromLatin1(window));
        EXPECT_NE(opened, nullptr) << window;
        EXPECT_TRUE(opened && opened->isVisible()) << window;
        return opened;
    }

    void closeWindow(QWidget* window)
    {
        window->close();
        flushDeletes();
        // Closing a back-office window brings the home tile panel back, and every close checks
        // that.
        EXPECT_TRUE(part(main.get(), QStringLiteral("sPanel1"))->isVisible()) << "the tiles come back";
    }

    static QString cell(QWidget* window, const char* grid, int row, int column)
    {
        auto* view = part<QTableView>(window, QString::fromLatin1(grid));
        // A missing grid gives the empty text here and -1 rows below, so the expectations fail
        // instead of the test crashing.
        return view ? view->model()->index(row, column).data().toString() : QString();
    }
    static int rows(QWidget* window, const char* grid)
    {
        auto* view = part<QTableView>(window, QString::fromLatin1(grid));
        return view ? view->model()->rowCount() : -1;
    }
    static QString text(QWidget* window, const char* name)
    {
        // Labels are tried first without a failure, then a line edit by the same name, so one
        // helper reads either kind.
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        auto* box = part<QLineEdit>(window, QString::fromLatin1(name));
        return box ? box->text() : QString();
    }
    static void selectGridRow(QWidget* window, const char* grid, int row)
    {
        auto* view = part<QTableView>(window, QString::fromLatin1(grid));
        const QRect cellRect = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect.center());
    }

    Currency debtOf(qint64 musteriNo) const { return CustomerStore(db()).byId(musteriNo)->ToplamBorc; }

    // The worked sale: lines 30 + 70, discount 10, on credit to a customer who owed 50.
    Sale postCreditSale(qint64 musteriNo)
    {
        const qint64 tea = seed().product(QStringLiteral("Çay")).price(money("30")).stock(money("5")).add();
        const qint64 sugar = seed().product(QStringLiteral("Şeker")).price(money("70")).stock(money("5")).add();
        CartStore cart(db());
        for (const auto& [urunNo, name, price] : {std::tuple{tea, "Çay", "30"}, std::tuple{sugar, "Şeker", "70"}}) {
            CartLine line;
            line.UrunNo = urunNo;
            line.UrunAdi = QString::fromUtf8(name);
            line.BirimAdedi = money("1");
            line.BirimSatisFiyati = money(price);
            EXPECT_TRUE(cart.add(line));
        }
        SaleRequest request;
        request.payment = PaymentType::Veresiye;
        request.MusteriNo = musteriNo;
        request.discount = money("10");
        Sale posted;
        QString error;
        EXPECT_TRUE(SaleStore(db()).post(request, &posted, &error)) << error.toStdString();
        return posted;
    }

    ProgramDatabase database;
    // The session is shared by the main window and by the till made in the credit sale test.
    Session session;
    // main and till are held here so TearDown decides the order in which they are destroyed.
    std::unique_ptr<TMdiForm> main;
    std::unique_ptr<TFormUrunSatis> till;
};

} // namespace

// The road of a credit sale through the program alone: a customer made on the customer card is chosen at the
// till and charged by VERESİYE, pays part of the debt in the debt window, and every window tells the same figures.
TEST_F(CustomerWindows, CreditSaleFromCardToPayment)
{
    QWidget* card = tile(1, "formMusteriKayit");
    ASSERT_NE(card, nullptr);
    type(card, "adiSoyadi", QStringLiteral("Ayşe Yılmaz"));
    type(card, "faturaAdresi", QStringLiteral("Çarşı Mah. 5"));
    // The phone box keeps digits only, so the letter, plus sign and space are dropped as they are
    // typed, turning '0532a+ 111' into '0532111'.
    type(card, "telefonNo", QStringLiteral("0532a+ 111"));
    EXPECT_EQ(text(card, "telefonNo"), QStringLiteral("0532111")) << "digits only";
    click(card, "kaydet");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Müşteri Kaydedildi.")});
    // After saving, the list shows the new row with zero debt in column 4, and the name box is
    // emptied for the next card.
    ASSERT_EQ(rows(card, "DBGrid1"), 1);
    EXPECT_EQ(cell(card, "DBGrid1", 0, 1), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(cell(card, "DBGrid1", 0, 4), QStringLiteral("0,00"));
    EXPECT_TRUE(text(card, "adiSoyadi").isEmpty());
    const qint64 ayse = CustomerStore(db()).byName(QStringLiteral("Ayşe Yılmaz")).value(0).MusteriNo;
    closeWindow(card);

    // At the till: one product on credit, no receipt.
    seed().product(QStringLiteral("Çay 1 kg")).barcode(QStringLiteral("8690001")).price(money("150")).add();
    SettingsStore().setValue(QStringLiteral("VeresiyeSatisFisi"), QStringLiteral("4"));
    till = createSaleScreen(session);
    main->attachSaleScreen(*till);
    waitUntilPainted(till.get());
    auto* barcode = part<QLineEdit>(till.get(), "seriNumarasi");
    // The barcode is typed key by key and Return adds the 150 product; the customer is then chosen
    // and VERESİYE charges the whole 150 to her.
    typeInto(barcode, QStringLiteral("8690001"));
    QTest::keyClick(barcode, Qt::Key_Return);
    choose(till.get(), "comboMusteriAdi", QStringLiteral("Ayşe Yılmaz"));
    click(till.get(), "VeresiyeSatis");
    QWidget* subtotal = till->findChild<QWidget*>(QStringLiteral("FormARATOPLAM"));
    ASSERT_NE(subtotal, nullptr);
    tap(subtotal, "Label3"); // VERESİYE
    EXPECT_EQ(debtOf(ayse), money("150"));
    till->hide();

    QWidget* debts = tile(9, "formAylikOdemeler");
    ASSERT_NE(debts, nullptr);
    EXPECT_EQ(cell(debts, "DBGrid1", 0, 4), QStringLiteral("150,00"));
    EXPECT_EQ(text(debts, "lBorc"), QStringLiteral("150,00"));
    EXPECT_EQ(text(debts, "musteriAdi"), QStringLiteral("Ayşe Yılmaz"));
    // The payment box keeps digits and one comma only, so '4.0a' turns into '40', and the
    // remaining debt 150 − 40 = 110 appears beside it.
    type(debts, "yapilanOdeme", QStringLiteral("4.0a"));
    EXPECT_EQ(text(debts, "yapilanOdeme"), QStringLiteral("40")) << "digits and one comma only";
    auto* left = part<QLabel>(debts, "lKalanBorc");
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->text(), QStringLiteral("110,00"));
    // Cancel writes nothing and keeps the amount.
    testPrompt().setNextAnswer(false);
    click(debts, "satisiGerceklestir");
    EXPECT_EQ(testPrompt().shown().last().title, QStringLiteral("Borç Ödeme"));
    EXPECT_EQ(testPrompt().shown().last().text, QStringLiteral("Müşteri Adı : Ayşe Yılmaz,    Ödenen Miktar : 40 TL"));
    EXPECT_EQ(debtOf(ayse), money("150"));
    EXPECT_EQ(text(debts, "yapilanOdeme"), QStringLiteral("40"));
    testPrompt().setNextAnswer(true);
    // Once confirmed, the 40 is taken from the debt: the grid and the label show 110, the box is
    // emptied and the remaining-debt label hides again.
    click(debts, "satisiGerceklestir");
    EXPECT_EQ(debtOf(ayse), money("110"));
    EXPECT_EQ(cell(debts, "DBGrid1", 0, 4), QStringLiteral("110,00"));
    EXPECT_EQ(text(debts, "lBorc"), QStringLiteral("110,00"));
    EXPECT_TRUE(text(debts, "yapilanOdeme").isEmpty());
    EXPECT_FALSE(left->isVisible());

    // The payments made, over the disabled debt window; Esc there closes both.
    click(debts, "odemeler");
    // The payments list is a top-level window, found by topLevel rather than as a child of the
    // main window, and it disables the debt window while it is open.
    QWidget* made = topLevel(QStringLiteral("formYapilmisOdemeler"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(debts->isEnabled());
    EXPECT_EQ(text(made, "Label2"), QStringLiteral("Ayşe Yılmaz"));
    ASSERT_EQ(rows(made, "DBGrid1"), 1);
    EXPECT_EQ(cell(made, "DBGrid1", 0, 0), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(cell(made, "DBGrid1", 0, 1), QStringLiteral("40,00"));
    QTest::keyClick(part<QTableView>(made, "DBGrid1"), Qt::Key_Escape);
    flushDeletes();
    // After the deletions run, neither window exists and tile 9's panel is visible again.
    EXPECT_EQ(topLevel(QStringLiteral("formYapilmisOdemeler")), nullptr);
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("formAylikOdemeler")), nullptr);
    EXPECT_TRUE(part(main.get(), QStringLiteral("sPanel9"))->isVisible());

    QWidget* sales = tile(13, "formSatisAyrintilari");
    ASSERT_NE(sales, nullptr);
    // The sales details open on her sale: lBorc is the sale total of 150 and borc2 her debt now,
    // 110, while the grids hold the one sale and its one line.
    EXPECT_EQ(text(sales, "musteriAdi"), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(text(sales, "lBorc"), QStringLiteral("150,00 TL"));
    EXPECT_EQ(text(sales, "borc2"), QStringLiteral("110,00 TL"));
    ASSERT_EQ(rows(sales, "DBGrid2"), 1);
    EXPECT_EQ(cell(sales, "DBGrid2", 0, 2), QStringLiteral("150,00"));
    ASSERT_EQ(rows(sales, "DBGrid3"), 1);
    EXPECT_EQ(cell(sales, "DBGrid3", 0, 1), QStringLiteral("Çay 1 kg"));

    // The day summary counts the 150 sold on credit and the 40 paid, each on its own.
    const SalesFigures day = *daySummaryStatistics(db(), QDate::currentDate());
    EXPECT_EQ(day.credit, money("150"));
    EXPECT_EQ(day.payments, money("40"));
}

TEST_F(CustomerWindows, DebtWindowRefusesAndDeletes)
{
    const qint64 owing = seed().customer(QStringLiteral("Borçlu Bey"), money("100"));
    seed().customer(QStringLiteral("Ödemiş Hanım"));
    QWidget* debts = tile(9, "formAylikOdemeler");
    ASSERT_NE(debts, nullptr);
    // Borçlu Bey comes first in Turkish name order and is selected, so the payments below are
    // tried against his debt of 100.
    ASSERT_EQ(rows(debts, "DBGrid1"), 2);
    EXPECT_EQ(cell(debts, "DBGrid1", 0, 1), QStringLiteral("Borçlu Bey"));
    // There are three refusals in order: 0,01 over the debt, zero, and nothing typed. None of them
    // writes a payment or changes the debt.
    for (const char* typed : {"100,01", "0", ""}) {
        type(debts, "yapilanOdeme", QString::fromLatin1(typed));
        click(debts, "satisiGerceklestir");
    }
    EXPECT_EQ(testPrompt().texts(),
              QStringList({QStringLiteral("Ödenecek Miktar Müşterinin Borcundan Fazla. Lütfen Kontrol Edin."),
                           QStringLiteral("Ödenecek Miktar Sıfırdan Büyük Olmalıdır."),
                           QStringLiteral("Lütfen Ödenecek Miktarı Girin.")}));
    EXPECT_EQ(debtOf(owing), money("100"));
    EXPECT_EQ(ProgramDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Odemeler")).toInt(), 0);

    // The prompt record is cleared so the next check sees only the delete refusal.
    testPrompt().clear();
    click(debts, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("Bu Müşterinin Borcu Olduğundan Kayıtlardan Silmenize İzin Verilmedi.")});
    // A search by the start of the name, Turkish letter case ignored.
    type(debts, "musteriAdi", QStringLiteral("ödemiş"));
    // The search leaves only Ödemiş Hanım, selected with a debt of 0, so the delete now asks.
    // Hayır keeps both customers, while Evet removes her and empties the list.
    ASSERT_EQ(rows(debts, "DBGrid1"), 1);
    EXPECT_EQ(text(debts, "lBorc"), QStringLiteral("0,00"));
    testPrompt().setNextAnswer(false);
    click(debts, "BitBtn1");
    EXPECT_EQ(CustomerStore(db()).all().size(), 2);
    testPrompt().setNextAnswer(true);
    click(debts, "BitBtn1");
    EXPECT_EQ(testPrompt().shown().last().title, QStringLiteral("Cari Listesi"));
    EXPECT_EQ(CustomerStore(db()).all().size(), 1);
    EXPECT_EQ(rows(debts, "DBGrid1"), 0);
    // Nobody listed: no payment, no row.
    type(debts, "yapilanOdeme", QStringLiteral("5"));
    click(debts, "satisiGerceklestir");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Lütfen Önce Listeden Bir Müşteri Seçin."));
    EXPECT_EQ(ProgramDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Odemeler")).toInt(), 0);
}

// The debt window opens as a search leaves it: in Turkish name order, not in the order customers were added,
// with the first one selected.
TEST_F(CustomerWindows, DebtWindowOpensInNameOrder)
{
    for (const auto& [name, debt] :
         {std::pair{"Zeynep", "1"}, {"Çetin", "2"}, {"İsmail", "3"}, {"Irmak", "4"}, {"Cem", "5"}, {"Ali", "6"}}) {
        seed().customer(QString::fromUtf8(name), money(debt));
    }
    QWidget* debts = tile(9, "formAylikOdemeler");
    ASSERT_NE(debts, nullptr);
    QStringList listed;
    for (int row = 0; row < rows(debts, "DBGrid1"); ++row)
        listed << cell(debts, "DBGrid1", row, 1);
    EXPECT_EQ(listed, QStringList({QStringLiteral("Ali"), QStringLiteral("Cem"), QStringLiteral("Çetin"),
                                   QStringLiteral("Irmak"), QStringLiteral("İsmail"), QStringLiteral("Zeynep")}));
    // The first row, Ali owing 6, is selected, so its name and debt fill the labels.
    EXPECT_EQ(text(debts, "musteriAdi"), QStringLiteral("Ali"));
    EXPECT_EQ(text(debts, "lBorc"), QStringLiteral("6,00"));
}

// A customer saved on the card has the empty text in the three fields it offers no box for, not NULL, and
// keeps it through a correction.
TEST_F(CustomerWindows, CustomerCardStoresEmptyTextsForTheHiddenFields)
{
    QWidget* card = tile(1, "formMusteriKayit");
    ASSERT_NE(card, nullptr);
    type(card, "adiSoyadi", QStringLiteral("Ayşe Kaya"));
    type(card, "faturaAdresi", QStringLiteral("Çarşı"));
    type(card, "telefonNo", QStringLiteral("0555"));
    click(card, "kaydet");
    ASSERT_EQ(testPrompt().texts().value(0), QStringLiteral("Yeni Müşteri Kaydedildi."));
    // The row counts only when all three fields hold the empty text; a NULL would fail the = ''
    // comparison.
    const QString hidden = QStringLiteral("SELECT COUNT(*) FROM Musteriler WHERE BabaAdi = '' AND SirketAdi = '' AND "
                                          "FaksNumarasi = '' AND AdiSoyadi = 'Ayşe Kaya'");
    EXPECT_EQ(ProgramDatabase::scalar(hidden).toInt(), 1);

    // Double-clicking the row opens it for correction, and saving it again must leave those fields
    // as empty text.
    doubleClickRow(part<QTableView>(card, "DBGrid1"), 0);
    type(card, "adiSoyadi", QStringLiteral("Ayşe Kaya"));
    click(card, "kaydet");
    EXPECT_EQ(testPrompt().texts().value(1), QStringLiteral("Müşteri Başarıyla Güncellendi."));
    EXPECT_EQ(ProgramDatabase::scalar(hidden).toInt(), 1);
}

TEST_F(CustomerWindows, CustomerCardCorrectsAndSearches)
{
    QWidget* card = tile(1, "formMusteriKayit");
    ASSERT_NE(card, nullptr);
    // A double-click on an empty list does nothing.
    doubleClickRow(part<QTableView>(card, "DBGrid1"), 0);
    // The button still reads Kaydet, so the card stays in new-customer mode; saving with an empty
    // name asks for it and puts focus on the name box.
    EXPECT_EQ(part<QPushButton>(card, "kaydet")->text(), QStringLiteral("Kaydet"));
    click(card, "kaydet");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Lütfen Müşteri Adını Giriniz.")});
    EXPECT_EQ(card->focusWidget(), part(card, "adiSoyadi"));

    const qint64 ismail = seed().customer(QStringLiteral("İsmail Öz"), money("12.5"));
    seed().customer(QStringLiteral("Ali Çelik"));
    // Customers seeded behind the window appear only after Yenile reloads the list.
    click(card, "Button1"); // "Yenile"
    ASSERT_EQ(rows(card, "DBGrid1"), 2);
    EXPECT_EQ(cell(card, "DBGrid1", 1, 1), QStringLiteral("İsmail Öz")) << "Turkish order";
    // 'is' finds İsmail Öz but not Ali Çelik, because the match ignores Turkish letter case and
    // looks only at the start of the name.
    type(card, "musteriAdi", QStringLiteral("is"));
    ASSERT_EQ(rows(card, "DBGrid1"), 1);
    doubleClickRow(part<QTableView>(card, "DBGrid1"), 0);
    // The double-click switches the button to Güncelle and fills the boxes from the row.
    EXPECT_EQ(part<QPushButton>(card, "kaydet")->text(), QStringLiteral("Güncelle"));
    EXPECT_EQ(text(card, "adiSoyadi"), QStringLiteral("İsmail Öz"));
    type(card, "adiSoyadi", QStringLiteral("İsmail Özkan"));
    type(card, "faturaAdresi", QStringLiteral("Yeni adres"));
    type(card, "telefonNo", QStringLiteral("0555"));
    click(card, "kaydet");
    // The correction keeps the customer's number and debt and adds no row. It also returns the
    // button to Kaydet and reruns the search, which now shows the new name.
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Müşteri Başarıyla Güncellendi."));
    const Customer stored = *CustomerStore(db()).byId(ismail);
    EXPECT_EQ(stored.AdiSoyadi, QStringLiteral("İsmail Özkan"));
    EXPECT_EQ(stored.ToplamBorc, money("12.5"));
    EXPECT_EQ(CustomerStore(db()).all().size(), 2);
    EXPECT_EQ(part<QPushButton>(card, "kaydet")->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(cell(card, "DBGrid1", 0, 1), QStringLiteral("İsmail Özkan")) << "the search is run again";
    // Yenile also empties the search box, so both customers show again.
    click(card, "Button1");
    EXPECT_TRUE(text(card, "musteriAdi").isEmpty());
    EXPECT_EQ(rows(card, "DBGrid1"), 2);
}

// The worked sale taken back through the returns window: line 30 → total 60, debt 110; line 70 → receipt
// deleted, debt 50; a "Hayır" changes nothing.
TEST_F(CustomerWindows, ReturnsWindowTakesBackTheWorkedSale)
{
    const qint64 ayse = seed().customer(QStringLiteral("Ayşe Yılmaz"), money("50"));
    const Sale sale = postCreditSale(ayse);
    ASSERT_EQ(debtOf(ayse), money("140"));
    QWidget* returns = tile(3, "formUrunSatisIptali");
    ASSERT_NE(returns, nullptr);
    EXPECT_EQ(rows(returns, "DBGrid1"), 0) << "the sales without customer";
    // findText needs the entry exactly as the box lists it, here the name followed by ().
    choose(returns, "comboMusteriAdi", QStringLiteral("Ayşe Yılmaz ()"));
    ASSERT_EQ(rows(returns, "DBGrid1"), 1);
    // Her one receipt totals 90 after the discount, and its lines list Çay first.
    EXPECT_EQ(cell(returns, "DBGrid1", 0, 3), QStringLiteral("90,00"));
    ASSERT_EQ(rows(returns, "DBGrid2"), 2);
    EXPECT_EQ(cell(returns, "DBGrid2", 0, 1), QStringLiteral("Çay"));

    testPrompt().setNextAnswer(false);
    click(returns, "Button1");
    EXPECT_EQ(testPrompt().shown().last().title, QStringLiteral("Satış İptali"));
    // The question names the 30 the line is worth; answering false leaves the debt and the lines
    // as they were.
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Seçili Stoğu Iade Almak İstediğinizden Emin misiniz ? Bu "
                                                          "İşlem Karşılığında Müşterinin Borcu 30 TL Azalacak."));
    EXPECT_EQ(debtOf(ayse), money("140"));
    EXPECT_EQ(rows(returns, "DBGrid2"), 2);

    testPrompt().setNextAnswer(true);
    // Taking Çay back lowers the receipt to 90 − 30 = 60 and the debt to 140 − 30 = 110. Taking
    // Şeker, the last line, deletes the receipt and lowers the debt by the 60 left, to 50, the
    // debt before the sale.
    click(returns, "Button1");
    EXPECT_EQ(debtOf(ayse), money("110"));
    EXPECT_EQ(cell(returns, "DBGrid1", 0, 3), QStringLiteral("60,00"));
    ASSERT_EQ(rows(returns, "DBGrid2"), 1);
    EXPECT_EQ(cell(returns, "DBGrid2", 0, 1), QStringLiteral("Şeker"));
    testPrompt().setNextAnswer(true);
    click(returns, "Button1");
    EXPECT_EQ(debtOf(ayse), money("50"));
    EXPECT_EQ(rows(returns, "DBGrid1"), 0);
    EXPECT_EQ(rows(returns, "DBGrid2"), 0);
    EXPECT_FALSE(SaleStore(db()).sale(sale.header.SatisNo));
    // Empty lists: both buttons do nothing and ask nothing.
    const int shown = int(testPrompt().shown().size());
    click(returns, "Button1");
    click(returns, "Button2");
    EXPECT_EQ(int(testPrompt().shown().size()), shown);
    // A text that names nobody shows no receipts.
    auto* box = part<QComboBox>(returns, "comboMusteriAdi");
    // The combo's own text box is typed into directly, and a name that matches nobody lists no
    // receipts.
    box->lineEdit()->clear();
    typeInto(box->lineEdit(), QStringLiteral("Kimse"));
    EXPECT_EQ(rows(returns, "DBGrid1"), 0);
}

TEST_F(CustomerWindows, ReturnsWindowCancelsAWholeReceipt)
{
    const qint64 ayse = seed().customer(QStringLiteral("Ayşe Yılmaz"), money("50"));
    const Sale sale = postCreditSale(ayse);
    QWidget* returns = tile(3, "formUrunSatisIptali");
    ASSERT_NE(returns, nullptr);
    choose(returns, "comboMusteriAdi", QStringLiteral("Ayşe Yılmaz ()"));
    selectGridRow(returns, "DBGrid2", 1); // whichever line is selected
    testPrompt().setNextAnswer(true);
    // Button2 cancels the whole receipt whatever line is selected: the question names its 90, the
    // debt goes back to 50 and the sale is gone.
    click(returns, "Button2");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Seçili Satışı İptal Etmek İstediğinizden Emin misiniz ? Bu "
                                                          "İşlem Karşılığında Müşterinin Borcu 90 TL Azalacak."));
    EXPECT_EQ(debtOf(ayse), money("50"));
    EXPECT_FALSE(SaleStore(db()).sale(sale.header.SatisNo));
    EXPECT_EQ(rows(returns, "DBGrid1"), 0);
    // Both products started with a stock of 5, so a sum of 10 means every sold unit went back;
    // stock is compared in the raw units that money() gives.
    EXPECT_EQ(ProgramDatabase::scalar(QStringLiteral("SELECT SUM(StoktakiBirimMiktari) FROM Urunler")).toLongLong(),
              money("10").raw());
}

TEST_F(CustomerWindows, PastReceiptIsReprintedFromItsOwnTemplate)
{
    // Row 1 of Ureticiler holds the shop's name, contact and phone, and the reprint is expected to
    // show them in its header.
    database.exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = 'ŞAHİN MARKET', KisiAdi = 'Ahmet Şahin', "
                                 "TelefonNumarasi = '0462 111 22 33' WHERE UreticiNo = 1"));
    const qint64 ayse = seed().customer(QStringLiteral("Ayşe Yılmaz"), money("50"));
    const Sale sale = postCreditSale(ayse);
    QWidget* sales = tile(13, "formSatisAyrintilari");
    ASSERT_NE(sales, nullptr);
    // lBorc is the sale's own 90 and borc2 the customer's whole debt of 140; the discount of 10
    // sits in column 3 of the sales grid.
    EXPECT_EQ(text(sales, "lBorc"), QStringLiteral("90,00 TL"));
    EXPECT_EQ(text(sales, "borc2"), QStringLiteral("140,00 TL"));
    EXPECT_EQ(cell(sales, "DBGrid2", 0, 3), QStringLiteral("10,00"));

    const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("fis.pdf"));
    bool previewed = false;
    // The callback runs when the preview shows; it saves the preview as a PDF and closes it, so
    // the printed text can be read back from the file.
    const WhenPreviewShows preview([&](ReportPreview* shown) {
        previewed = shown->savePdf(pdf);
        shown->close();
    });
    click(sales, "BitBtn2");
    ASSERT_TRUE(previewed);
    const QString printed = pdfText(pdf);
    // The receipt must carry the shop, the receipt number, both lines and the totals: 30 + 70 =
    // 100, a discount of 10, and 90 paid.
    for (const QString& expected :
         {QStringLiteral("ŞAHİN MARKET"), QStringLiteral("Ahmet Şahin"), QStringLiteral("Fiş No :"),
          QString::number(sale.header.SatisNo), QStringLiteral("Çay"), QStringLiteral("Şeker"),
          QStringLiteral("Toplam :"), QStringLiteral("100,00"), QStringLiteral("İndirim :"), QStringLiteral("10,00"),
          QStringLiteral("Ödenen :"), QStringLiteral("90,00")}) {
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
    }
    // The lines grid stays on the selected sale.
    EXPECT_EQ(rows(sales, "DBGrid3"), 2);
}

TEST_F(CustomerWindows, PastReceiptLayout)
{
    // The sale is built by hand, with no database row and default shop info: 25 + 30 = 55 in
    // total, with no discount set.
    Sale sale;
    sale.header.SatisNo = 42;
    sale.header.ToplamTutar = money("55");
    for (const auto& [name, quantity, amount] : {std::tuple{"Çay", "2", "25"}, std::tuple{"Şeker", "0.75", "30"}}) {
        SaleLine line;
        line.UrunAdi = QString::fromUtf8(name);
        line.BirimAdedi = money(quantity);
        line.UrunSatisTutari = money(amount);
        sale.lines.append(line);
    }
    const ReportDocument document = laidOut(pastReceiptReport(), pastReceiptData(sale, ShopInfo()));
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    EXPECT_DOUBLE_EQ(page.size.width(), 80);
    const QStringList texts = page.texts();
    // Each value is the text right after its label on the page, and a fractional quantity of 0.75
    // prints with a comma as 0,75.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Fiş No :")) + 1), QStringLiteral("42"));
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Toplam :")) + 1), QStringLiteral("55,00"));
    EXPECT_TRUE(texts.contains(QStringLiteral("0,75")));
    EXPECT_FALSE(texts.contains(QStringLiteral("İndirim :"))) << "no discount, no discount lines";
}

TEST_F(CustomerWindows, ExpensesWindowKeepsItsTotalsCurrent)
{
    QWidget* expenses = tile(7, "FormMasraflarGiderler");
    ASSERT_NE(expenses, nullptr);
    EXPECT_EQ(text(expenses, "LabelGunluk"), QStringLiteral("0,00"));
    type(expenses, "EdtGiderAdi", QStringLiteral("Kira"));
    // '1.250' is refused because the amount takes only digits and a comma, and focus returns to
    // the amount box; '1250' saves, and both the day and the month totals then show 1.250,00.
    type(expenses, "EdtGiderMiktari", QStringLiteral("1.250"));
    click(expenses, "BitBtn1");
    EXPECT_EQ(testPrompt().texts().last(),
              QStringLiteral("Miktar Geçerli Bir Sayı Değil. Lütfen Rakam ve Virgül İle Yazınız."));
    EXPECT_EQ(expenses->focusWidget(), part(expenses, "EdtGiderMiktari"));
    type(expenses, "EdtGiderMiktari", QStringLiteral("1250"));
    click(expenses, "BitBtn1");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Yeni Masraf & Gider Kaydedildi."));
    EXPECT_TRUE(text(expenses, "EdtGiderAdi").isEmpty());
    EXPECT_EQ(text(expenses, "LabelGunluk"), QStringLiteral("1.250,00"));
    EXPECT_EQ(text(expenses, "LabelAylik"), QStringLiteral("1.250,00"));
    ASSERT_EQ(rows(expenses, "DBGrid1"), 1);
    EXPECT_EQ(cell(expenses, "DBGrid1", 0, 3), QStringLiteral("1.250,00"));

    // The period check: a start after today names its picker.
    part<QDateEdit>(expenses, "tarih1")->setDate(QDate::currentDate().addDays(1));
    click(expenses, "BtnZamanagore");
    EXPECT_EQ(testPrompt().texts().last(),
              QStringLiteral("Başlangıç Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz."));
    EXPECT_FALSE(part<QLabel>(expenses, "Label6")->isVisible());
    part<QDateEdit>(expenses, "tarih1")->setDate(QDate::currentDate().addDays(-3));
    click(expenses, "BtnZamanagore");
    EXPECT_TRUE(part<QLabel>(expenses, "Label6")->isVisible());
    EXPECT_EQ(text(expenses, "Label6"), QStringLiteral("1.250,00"));

    // Ctrl+Delete asks first; "İptal" keeps the row.
    auto* list = part<QTableView>(expenses, "DBGrid1");
    selectGridRow(expenses, "DBGrid1", 0);
    testPrompt().setNextAnswer(false);
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(expenses, "DBGrid1"), 1);
    testPrompt().setNextAnswer(true);
    // Once confirmed, the row goes, and the day total, the period total and the day summary's
    // expenses all drop to zero.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(expenses, "DBGrid1"), 0);
    EXPECT_EQ(text(expenses, "LabelGunluk"), QStringLiteral("0,00"));
    EXPECT_EQ(text(expenses, "Label6"), QStringLiteral("0,00"));
    EXPECT_TRUE(daySummaryStatistics(db(), QDate::currentDate())->expenses.isZero());

    // Esc closes the window from the name box only.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_NE(main->findChild<QWidget*>(QStringLiteral("FormMasraflarGiderler")), nullptr);
    QTest::keyClick(part<QLineEdit>(expenses, "EdtGiderAdi"), Qt::Key_Escape);
    // The close shows only after the pending deletion runs.
    flushDeletes();
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("FormMasraflarGiderler")), nullptr);
}

TEST_F(CustomerWindows, WideScreensMoveTheControls)
{
    struct Case
    {
        int tile;
        const char* window;
        const char* control;
        QPoint shift1366;
    };
    // 1366 × 3 / 25 = 163,92 → 164; 1366 × 17 / 1000 = 23,222 → 23.
    for (const Case& c :
         {Case{1, "formMusteriKayit", "kaydet", {164, 0}}, Case{9, "formAylikOdemeler", "kapat", {164, 0}},
          Case{13, "formSatisAyrintilari", "Kapat", {164, 23}}, Case{3, "formUrunSatisIptali", "Button1", {164, 23}},
          Case{7, "FormMasraflarGiderler", "Button2", {164, 0}}}) {
        // Each window is opened at 1366 wide and again at 1152 wide, and the same control is
        // compared. The difference is what the wider screen adds: 164 across for all of them, plus
        // 23 down for the sales details and returns windows.
        QWidget* wide = tile(c.tile, c.window);
        ASSERT_NE(wide, nullptr);
        const QPoint at1366 = part(wide, QString::fromLatin1(c.control))->pos();
        // Closing between the two opens makes the tile build a new window, laid out for the new
        // screen size.
        closeWindow(wide);
        ScreenMetrics::setForTesting({QRect(0, 0, 1152, 864)});
        QWidget* narrow = tile(c.tile, c.window);
        ASSERT_NE(narrow, nullptr);
        EXPECT_EQ(at1366 - part(narrow, QString::fromLatin1(c.control))->pos(), c.shift1366) << c.window;
        closeWindow(narrow);
        // The 1366 × 768 screen is put back so the next case starts wide.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
    }
}
