/*
 * Drives the stock entry window TFormUrunKayit through its widgets, found by object name, and
 * checks what reaches the database, the recorded prompts and the label printer. Each test opens a
 * fresh window with open(), and TearDown deletes it and flushes pending deletes. Because form is a
 * QPointer, it reads null once the window deletes itself, which the closing test relies on. SetUp
 * clears the label printer setting and the label layout and fixes the screen at 1024×768, so each
 * test starts from the same layout and printing state. Tests type, press Enter or click, then read
 * testPrompt's texts, the boxes, the save button's caption and rows read back through products()
 * or SQL.
 */
#include "CatalogueFixture.h"
#include "ListGridChecks.h"
#include "support/FakePrinterSink.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include "catalogue/UnitURUN_LISTESI.h"
#include "catalogue/UnitUrunKayit.h"
#include "catalogue/logic/LabelPrinting.h"
#include "catalogue/logic/PickerModels.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "sale/SaleScreenWiring.h"
#include "sale/UnitUrunSatis.h"

#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTableView>
#include <QTimer>

using namespace karven;
using namespace karven::test;

namespace {

class StockEntryWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // With no BarkodYazicisi setting a label is previewed rather than printed; only the tests
        // that set it get a printer.
        SettingsStore().remove(QStringLiteral("BarkodYazicisi"));
        // LabelLayout::current() is read with no window, so the layout a template file set in one
        // test is reset before the next.
        LabelLayout::reset();
        // 1024 wide is one of the two widths ALongBarcodeShowsWholeInItsBox checks, and narrower
        // than the 1280 at which ControlsMoveOnWideScreensOnly sees controls shift.
        ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
    }

    void TearDown() override
    {
        // If the window already closed itself, form is null and this delete does nothing.
        delete form;
        flushDeletes();
    }

    void open()
    {
        form = new TFormUrunKayit(db());
        form->show();
    }

    // Types a complete new product into the window.
    void typeProduct(const QString& barcode, const QString& name, const QString& price)
    {
        // Fills every box a save needs: group GIDA, stock 20, purchase price 9, size M, colour
        // Mavi and brand Ülker in Edit3. The first test reads each value back from the saved row.
        type(form, "seriNumarasi", barcode);
        type(form, "urunAdi", name);
        choose(form, "ComboKategoriler", QStringLiteral("GIDA"));
        type(form, "stoktakiBirimMiktari", QStringLiteral("20"));
        type(form, "birimAlisFiyati", QStringLiteral("9"));
        type(form, "birimSatisFiyati", price);
        choose(form, "ComboBox1", QStringLiteral("M"));
        choose(form, "ComboBox2", QStringLiteral("Mavi"));
        type(form, "Edit3", QStringLiteral("Ülker"));
    }

    QString text(const char* name) { return part<QLineEdit>(form, name)->text(); }
    // The save button reads KAYDET for a new product and GÜNCELLE once a stored product is loaded.
    QString caption() { return part<QPushButton>(form, "kaydet")->text(); }

    // Guarded pointer, so it becomes null when the window deletes itself on close.
    QPointer<TFormUrunKayit> form;
};

} // namespace

// A product entered here is sold at the till by its barcode: the sale records it and its stock drops.
TEST_F(StockEntryWindow, EnteredProductIsSoldAtTheTill)
{
    open();
    typeProduct(QStringLiteral("8690526"), QStringLiteral("Şeker 1 kg"), QStringLiteral("42,50"));
    click(form, "kaydet");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Stok Kaydedildi.")});
    EXPECT_EQ(caption(), QStringLiteral("KAYDET"));
    // After a save the window empties its boxes for the next product.
    EXPECT_TRUE(text("seriNumarasi").isEmpty()) << "the window is cleared after the save";

    const std::optional<Product> p = products().byBarcode(QStringLiteral("8690526"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->UrunAdi, QStringLiteral("Şeker 1 kg"));
    EXPECT_EQ(p->GrupAdi, QStringLiteral("GIDA"));
    // GIDA is category 2 in the fixture's groups.
    EXPECT_EQ(p->KategoriNo, 2);
    EXPECT_EQ(p->BirimSatisFiyati, Currency::fromDecimalText(QStringLiteral("42.5")));
    // The second sale price was left empty, so it takes the sale price.
    EXPECT_EQ(p->BirimSatisFiyati2, p->BirimSatisFiyati);
    EXPECT_EQ(p->StoktakiBirimMiktari, Currency::fromUnits(20));
    EXPECT_EQ(p->beden, QStringLiteral("M"));
    EXPECT_EQ(p->renk, QStringLiteral("Mavi"));
    EXPECT_EQ(p->marka, QStringLiteral("Ülker"));
    // An untyped limit is stored as zero.
    EXPECT_TRUE(p->LIMIT.isZero());

    // At the till: scan, Enter, "NAKİT" without a receipt.
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
    // A default-constructed Session opens the till.
    const Session nobody;
    TFormUrunSatis till(db(), nobody);
    connectSaleScreenWindows(till);
    till.show();
    auto* barcode = part<QLineEdit>(&till, "seriNumarasi");
    typeInto(barcode, QStringLiteral("8690526"));
    // Enter in the till's barcode box adds the scanned product to the cart as one row.
    QTest::keyClick(barcode, Qt::Key_Return);
    auto* cart = part<QTableView>(&till, "DBGrid1");
    ASSERT_EQ(cart->model()->rowCount(), 1);
    EXPECT_EQ(cart->model()->index(0, 1).data().toString(), QStringLiteral("Şeker 1 kg"));
    // The total shows the price in comma format, 42,50.
    EXPECT_EQ(part<QLabel>(&till, "labelToplamTutar")->text(), QStringLiteral("42,50"));

    // NakitSatis completes a cash sale: the cart empties and one Satislar row records type NAKIT.
    click(&till, "NakitSatis");
    EXPECT_EQ(cart->model()->rowCount(), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(), 1);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT SatisTipi FROM Satislar")).toString(), QStringLiteral("NAKIT"));
    // The sale total is stored in the same raw unit as the product's price, so the two compare
    // directly.
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT ToplamTutar FROM Satislar")).toLongLong(),
              p->BirimSatisFiyati.raw());
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT UrunNo FROM SatilanUrunler")).toLongLong(), p->UrunNo);
    // Stock falls by the one unit sold, from 20 to 19.
    EXPECT_EQ(products().byId(p->UrunNo)->StoktakiBirimMiktari, Currency::fromUnits(19));
    // The prompt list holds only the earlier save message, so the sale added none.
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Stok Kaydedildi.")}) << "the sale asks nothing";
}

TEST_F(StockEntryWindow, SaveChecksShowTheirMessageAndFocusTheInput)
{
    open();
    // Two digits, one short of the three-digit minimum the message states.
    type(form, "seriNumarasi", QStringLiteral("12"));
    click(form, "kaydet");
    EXPECT_EQ(testPrompt().texts().last(),
              QStringLiteral("Lütfen Geçerli Bir BARKOD No Giriniz. En az üç basamaklı olmalı, Örn. ( 100 )"));
    EXPECT_EQ(form->focusWidget(), part<QWidget>(form, "seriNumarasi"));
    // The refused text is selected, so typing replaces it.
    EXPECT_EQ(part<QLineEdit>(form, "seriNumarasi")->selectedText(), QStringLiteral("12"));

    // A dot decimal separator in the sale price is refused; the message asks for a comma.
    typeProduct(QStringLiteral("100"), QStringLiteral("Ekmek"), QStringLiteral("12.50"));
    click(form, "kaydet");
    EXPECT_EQ(testPrompt().texts().last(),
              QStringLiteral("Lütfen Geçerli Bir Satış Fiyatı Giriniz. Ondalık ayracı virgüldür, Örn. ( 12,50 )"));
    EXPECT_EQ(form->focusWidget(), part<QWidget>(form, "birimSatisFiyati"));
    EXPECT_EQ(text("urunAdi"), QStringLiteral("Ekmek")) << "the inputs stay";
    // Neither refused save wrote a row.
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0);
}

TEST_F(StockEntryWindow, PricesBelowZeroOrBeyondTheTillsLimitAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* box;
        const char* price;
        const char* message;
    };
    // Each case puts one bad price into one box. Limits are in Turkish figures with dots for
    // thousands, so "100.000.000" reads as one hundred million and is over 99.999.999,99.
    const Case cases[] = {
        {"birimAlisFiyati", "-5", "Alış Fiyatı sıfırdan küçük olamaz."},
        {"birimSatisFiyati", "-0,01", "Satış Fiyatı sıfırdan küçük olamaz."},
        {"Edit1", "-5", "Satış Fiyatı2 sıfırdan küçük olamaz."},
        {"birimSatisFiyati", "12345678901234", "Satış Fiyatı en fazla 99.999.999,99 olabilir."},
        {"birimAlisFiyati", "100.000.000", "Alış Fiyatı en fazla 99.999.999,99 olabilir."},
        {"Edit1", "86900000000000000001", "Satış Fiyatı2 en fazla 99.999.999,99 olabilir."},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        typeProduct(QStringLiteral("8690526"), QStringLiteral("Şeker 1 kg"), QStringLiteral("42,50"));
        // The box under test is emptied first, so it holds only the case's price.
        part<QLineEdit>(form, c.box)->clear();
        type(form, c.box, QString::fromLatin1(c.price));
        click(form, "kaydet");
        EXPECT_EQ(testPrompt().texts().last(), QString::fromUtf8(c.message));
        // Focus moves to the box whose price was refused.
        EXPECT_EQ(form->focusWidget(), part<QWidget>(form, c.box));
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0);
    }
    // The limit itself is a price the till sells at.
    part<QLineEdit>(form, "birimSatisFiyati")->clear();
    // The exact limit is accepted. Edit1, the second sale price, is emptied so the earlier bad
    // case's value is gone.
    type(form, "birimSatisFiyati", QStringLiteral("99.999.999,99"));
    part<QLineEdit>(form, "Edit1")->clear();
    click(form, "kaydet");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Yeni Stok Kaydedildi."));
    // 99.999.999,99 is stored as 999999999900, the value times 10000.
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT BirimSatisFiyati FROM Urunler")).toLongLong(), 999999999900LL);
}

TEST_F(StockEntryWindow, BarcodeEnterLoadsTheProductForUpdate)
{
    // The price is given with a dot here, but the window shows it with a comma, as 12,5.
    const Product stored = addProduct(QStringLiteral("Peynir"), QStringLiteral("8690001"), "12.5");
    open();
    type(form, "seriNumarasi", QStringLiteral("8690001"));
    pressEnter(form, "seriNumarasi");
    // Enter on a stored barcode loads the product and switches the button to update.
    EXPECT_EQ(caption(), QStringLiteral("GÜNCELLE"));
    EXPECT_EQ(text("urunAdi"), QStringLiteral("Peynir"));
    EXPECT_EQ(text("birimSatisFiyati"), QStringLiteral("12,5"));
    EXPECT_EQ(part<QComboBox>(form, "ComboKategoriler")->currentText(), QStringLiteral("GIDA"));

    // A second Enter without a change does nothing: the typed name stays.
    type(form, "urunAdi", QStringLiteral("Beyaz Peynir"));
    // The barcode is unchanged, so this Enter does not reload the product over the edited name.
    pressEnter(form, "seriNumarasi");
    EXPECT_EQ(text("urunAdi"), QStringLiteral("Beyaz Peynir"));

    click(form, "kaydet");
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("Stok Başarıyla Güncellendi."));
    EXPECT_EQ(products().byId(stored.UrunNo)->UrunAdi, QStringLiteral("Beyaz Peynir"));
    // The update changed the existing row rather than adding one.
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 1);
}

// A 32-letter barcode shows whole in its box at both screen sizes.
TEST_F(StockEntryWindow, ALongBarcodeShowsWholeInItsBox)
{
    // Each width gets a new window, since screen size is read when the window is built.
    for (const int width : {1366, 1024}) {
        ScreenMetrics::setForTesting({QRect(0, 0, width, 768)});
        open();
        type(form, "seriNumarasi", longestBarcode);
        expectBoxWhole(part<QLineEdit>(form, "seriNumarasi"), longestBarcode, std::to_string(width));
        // Deleted here so the next round's open() builds a window for the new width.
        delete form;
        flushDeletes();
    }
}

TEST_F(StockEntryWindow, UnknownBarcodeMovesOnToTheName)
{
    open();
    type(form, "seriNumarasi", QStringLiteral("999"));
    // A barcode with no product leaves the window in new-product mode.
    pressEnter(form, "seriNumarasi");
    EXPECT_EQ(caption(), QStringLiteral("KAYDET"));
    EXPECT_EQ(form->focusWidget(), part<QWidget>(form, "urunAdi"));
}

TEST_F(StockEntryWindow, SearchesLoadOneProductOrSayWhy)
{
    addProduct(QStringLiteral("Çikolata Sütlü"), QStringLiteral("8690001"));
    addProduct(QStringLiteral("Çikolata Bitter"), QStringLiteral("8690002"));
    addProduct(QStringLiteral("Süt 1 L"), QStringLiteral("8690003"));
    open();
    // The first click, with an empty search box, asks for text. Then "çikolata" matches two
    // products and "kahve" none, each giving its own prompt.
    clickLabel(form, "Label426");
    type(form, "sEdit1", QStringLiteral("çikolata"));
    clickLabel(form, "Label426");
    type(form, "sEdit1", QStringLiteral("kahve"));
    clickLabel(form, "Label426");
    EXPECT_EQ(testPrompt().texts(),
              (QStringList{QStringLiteral("LÜTFEN ARAMAK İÇİN ÖNCE BİR ŞEYLER YAZIN."),
                           QStringLiteral("Bu Şekilde Kaydedilmiş birden falza Ürün bulundu.\r\n Lütfen daha "
                                          "belirleyici şekilde tekrar arayınız.."),
                           QStringLiteral("Bu Şekilde Kaydedilmiş Ürün Bulunamadı.")}));
    // None of the three searches loaded a product.
    EXPECT_EQ(caption(), QStringLiteral("KAYDET"));

    // BİTTER in capitals finds "Çikolata Bitter", so the name search ignores letter case, the
    // Turkish dotted İ included.
    type(form, "sEdit1", QStringLiteral("BİTTER"));
    clickLabel(form, "Label426");
    EXPECT_EQ(text("urunAdi"), QStringLiteral("Çikolata Bitter"));
    EXPECT_EQ(text("seriNumarasi"), QStringLiteral("8690002"));
    EXPECT_EQ(caption(), QStringLiteral("GÜNCELLE"));
    // The search box is emptied once a product is loaded.
    EXPECT_TRUE(text("sEdit1").isEmpty());

    // "0003" is only part of 8690003, yet Enter's barcode search loads that product.
    type(form, "sEdit1", QStringLiteral("0003"));
    pressEnter(form, "sEdit1"); // Enter runs the barcode search
    EXPECT_EQ(text("urunAdi"), QStringLiteral("Süt 1 L"));
}

TEST_F(StockEntryWindow, AmountBoxesFilterKeys)
{
    open();
    // Stock box filter traced: the leading comma is dropped and "12" kept, the first later comma
    // kept, "5" kept. The second comma, the minus, the dot and the letter are then dropped, and
    // "7" kept, giving "12,57".
    type(form, "stoktakiBirimMiktari", QStringLiteral(",12,5,-.a7"));
    EXPECT_EQ(text("stoktakiBirimMiktari"), QStringLiteral("12,57"));
    type(form, "Edit2", QStringLiteral("3.5"));
    // Edit2 drops the dot, so "3.5" becomes "35".
    EXPECT_EQ(text("Edit2"), QStringLiteral("35"));
    type(form, "birimSatisFiyati", QStringLiteral("1.5"));
    EXPECT_EQ(text("birimSatisFiyati"), QStringLiteral("1.5")) << "price boxes have no filter";
}

TEST_F(StockEntryWindow, GeneratorButtonsFillTheBarcode)
{
    addProduct(QStringLiteral("Ekmek"), QStringLiteral("100"));
    // The last generated barcode is read from the Lantika application's settings; BitBtn3 gives
    // the next one, 72000100.
    SettingsStore(SettingsStore::Application::Lantika)
        .setValue(QStringLiteral("SonOlusanBarkod"), QStringLiteral("72000099"));
    open();
    click(form, "BitBtn3");
    EXPECT_EQ(text("seriNumarasi"), QStringLiteral("72000100"));

    choose(form, "ComboKategoriler", QStringLiteral("GIDA"));
    // BitBtn2 needs a group named "Terazili Ürün Grubu"; without one it shows the message and
    // clears the group choice, while the barcode stays as it was.
    click(form, "BitBtn2");
    EXPECT_EQ(testPrompt().texts().last(),
              QStringLiteral("Lütfen Önce \"Terazili Ürün Grubu\" Adında bir Grup Oluşturunuz."));
    EXPECT_EQ(part<QComboBox>(form, "ComboKategoriler")->currentIndex(), -1);
    EXPECT_EQ(text("seriNumarasi"), QStringLiteral("72000100"));

    // The group is added in different letter case, so the lookup by name ignores case.
    database.exec(QStringLiteral("INSERT INTO Kategoriler (KategoriAdi) VALUES ('TERAZİLİ ürün grubu')"));
    // The combo box is rebuilt so it lists the group just inserted.
    form->rebuildGroupList();
    // With SonOlusanBarkod2 absent, BitBtn2 produces 2700001.
    SettingsStore().remove(QStringLiteral("SonOlusanBarkod2"));
    click(form, "BitBtn2");
    EXPECT_EQ(text("seriNumarasi"), QStringLiteral("2700001"));
    EXPECT_EQ(part<QComboBox>(form, "ComboKategoriler")->currentText(), QStringLiteral("TERAZİLİ ürün grubu"));
    // The form takes the new group's number, 4, along with its name.
    EXPECT_EQ(form->form().KategoriNo, QStringLiteral("4"));
}

TEST_F(StockEntryWindow, LabelOfTheSavedProductGoesToTheLabelPrinter)
{
    // The fake sink offers one printer by this name and records each print job instead of
    // printing.
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    // With no product loaded, printing is refused and no job is sent.
    click(form, "BitBtn4");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Lütfen Önce Bir Ürün verisini çekin.")});
    EXPECT_TRUE(sink.jobs.isEmpty());

    typeProduct(QStringLiteral("72000001"), QStringLiteral("Lokum"), QStringLiteral("1234,5"));
    click(form, "kaydet");
    type(form, "seriNumarasi", QStringLiteral("72000001"));
    pressEnter(form, "seriNumarasi");
    // The name is changed without saving, so finding "Lokum" on the label shows the label uses the
    // stored product.
    type(form, "urunAdi", QStringLiteral("Kaydedilmemiş Ad")); // the label shows the stored product
    click(form, "BitBtn4");

    ASSERT_EQ(sink.jobs.size(), 1);
    EXPECT_EQ(sink.jobs.first().printerName, QStringLiteral("Etiket Yazıcısı"));
    ASSERT_EQ(sink.jobs.first().document.pages.size(), 1);
    const ReportPage& page = sink.jobs.first().document.pages.first();
    EXPECT_NE(page.findText(QStringLiteral("Lokum")), nullptr) << page.texts().join(u'|').toStdString();
    // The price 1234,5 appears on the label as 1.234,50.
    EXPECT_NE(page.findText(QStringLiteral("1.234,50")), nullptr) << page.texts().join(u'|').toStdString();
    const PlacedObject* barcode = nullptr;
    // Picks the page's barcode object so its symbology and text can be checked.
    for (const PlacedObject& object : page.objects) {
        if (object.object.type == ReportObject::Type::Barcode)
            barcode = &object;
    }
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->object.barcodeType, BarcodeType::Code128);
    EXPECT_EQ(barcode->text, QStringLiteral("72000001"));
    EXPECT_FALSE(barcode->barcode.bars.isEmpty());
}

TEST_F(StockEntryWindow, WithoutLabelPrinterTheLabelIsPreviewed)
{
    FakePrinterSink sink;
    addProduct(QStringLiteral("Lokum"), QStringLiteral("72000001"));
    // A template file chosen in ComboBarkod is listed from the working folder.
    ReportTemplate custom = barcodeLabelReport();
    // Width 60 lets the test tell the file's layout from the built-in one afterwards.
    custom.page.width = 60;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("kucuk.sablon"), custom, nullptr));
    open();
    choose(form, "ComboBarkod", QStringLiteral("kucuk.sablon"));
    type(form, "seriNumarasi", QStringLiteral("72000001"));
    pressEnter(form, "seriNumarasi");

    bool previewed = false;
    // A zero-delay timer runs inside the modal preview's event loop and accepts the dialog, so the
    // click below returns.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        previewed = true;
        preview->accept();
    });
    click(form, "BitBtn4");
    EXPECT_TRUE(previewed);
    // With no label printer set, the label is previewed and the shop is then told to choose one in
    // the settings.
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("AYARLARDAN BARKOD YAZICISINI SEÇİNİZ.")});
    EXPECT_TRUE(sink.jobs.isEmpty());
    EXPECT_EQ(LabelLayout::current().page.width, 60) << "the file's layout stays in force";
}

// A label template chosen in ComboBarkod that cannot lay out one label is refused when it is chosen: the shop is told
// why and the built-in label prints.
TEST_F(StockEntryWindow, ALabelTemplateThatCannotLayOutOneLabelIsRefusedWhenChosen)
{
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    addProduct(QStringLiteral("Lokum"), QStringLiteral("72000001"));
    ReportTemplate broken = barcodeLabelReport();
    broken.page.width = 60;
    // Adds to each master data band an expression dividing by COUNT(MasterData1) - 1, which is
    // zero when one label is laid out.
    for (ReportBand& band : broken.bands) {
        if (band.kind == ReportBand::Kind::MasterData)
            band.objects.append(reportText({0, 0, 10, 3}, QStringLiteral("[1 / (COUNT(MasterData1) - 1)]")));
    }
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("bozuk.sablon"), broken, nullptr));
    open();
    choose(form, "ComboBarkod", QStringLiteral("bozuk.sablon"));
    type(form, "seriNumarasi", QStringLiteral("72000001"));
    pressEnter(form, "seriNumarasi");
    // The template is refused when chosen, yet the label still prints with the built-in layout.
    click(form, "BitBtn4");

    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("\"bozuk.sablon\" etiket tasarımı örnek bir etiketle yerleştirilemedi: "
                                         "Şablondaki bir ifade hatalı: sıfıra bölme. İfade: \"[1 / "
                                         "(COUNT(MasterData1) - 1)]\". Yerleşik şablon kullanılacak.")})
        << testPrompt().texts().join(u'|').toStdString();
    // Refusal puts the built-in layout back in force.
    EXPECT_TRUE(LabelLayout::current() == barcodeLabelReport());
    ASSERT_EQ(sink.jobs.size(), 1);
    ASSERT_EQ(sink.jobs.first().document.pages.size(), 1);
    // The printed page has the built-in template's width, not the file's 60.
    EXPECT_DOUBLE_EQ(sink.jobs.first().document.pages.first().size.width(), barcodeLabelReport().page.width);
    // Removes the template file written to the working folder.
    QFile::remove(QStringLiteral("bozuk.sablon"));
}

// A barcode too wide for the label is said first, in Turkish figures: a shop sent to the settings for a printer
// would only learn afterwards that the label cannot be printed anyway.
TEST_F(StockEntryWindow, ALabelThatDoesNotFitIsSaidBeforeThePrinterIsAskedFor)
{
    FakePrinterSink sink;
    // 26 letters, too wide for the label as Code128.
    const QString barcode = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    addProduct(QStringLiteral("Lokum"), barcode);
    open();
    type(form, "seriNumarasi", barcode);
    pressEnter(form, "seriNumarasi");
    int previews = 0;
    // Counts any preview that opens and closes it, so the click cannot block.
    closeNextPreview(&previews);
    click(form, "BitBtn4");
    // Lets any queued preview run before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("Barkod etikete sığmıyor: okunabilmesi için 85,4 mm genişlik gerekiyor, "
                                         "yazdırılabilir alan 71,4 mm. Barkod: \"%1\".")
                              .arg(barcode)})
        << testPrompt().texts().join(u'|').toStdString();
    // The too-wide message comes instead of a preview or a print job.
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(sink.jobs.isEmpty());
}

TEST_F(StockEntryWindow, ControlsMoveOnWideScreensOnly)
{
    ScreenMetrics::setForTesting({QRect(0, 0, 1280, 1024)});
    open();
    // At 1280×1024 controls shift 154 right and 22 down from where they stand on smaller screens.
    EXPECT_EQ(part<QLineEdit>(form, "seriNumarasi")->pos(), QPoint(288 + 154, 104 + 22));
    EXPECT_EQ(part<QWidget>(form, "sPanel0")->pos(), QPoint(485 + 154, 23 + 22));
    delete form;
    ScreenMetrics::setForTesting({QRect(0, 0, 1152, 864)});
    open();
    // At 1152×864 the box stays at its base position.
    EXPECT_EQ(part<QLineEdit>(form, "seriNumarasi")->pos(), QPoint(288, 104));
}

TEST_F(StockEntryWindow, ProductListHandsTheChosenProductOverForEditing)
{
    const Product chosen = addProduct(QStringLiteral("Ayran"), QStringLiteral("8690001"), "7.5");
    // Size "l" in lower case and colour Yeşil, which the colour list does not hold.
    database.exec(
        QStringLiteral("UPDATE Urunler SET beden = 'l', renk = 'Yeşil' WHERE UrunNo = %1").arg(chosen.UrunNo));
    addProduct(QStringLiteral("Bal"), QStringLiteral("8690002"));
    open();
    // BitBtn5 opens the product list and disables the entry window while the list is open.
    click(form, "BitBtn5");
    auto* list = qobject_cast<TFormURUN_LISTESI*>(topLevel("FormURUN_LISTESI"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->URUNEKLE());
    EXPECT_FALSE(form->isEnabled());

    auto* grid = part<QTableView>(list, "DBGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    ASSERT_TRUE(list->isEnabled());
    // Row 0 is the product to be chosen.
    EXPECT_EQ(list->model()->urunNo(0), chosen.UrunNo);
    ASSERT_TRUE(grid->visualRect(grid->model()->index(0, 1)).isValid());
    // The double-click hands the product over and closes the list, which flushDeletes then
    // destroys.
    doubleClickRow(grid, 0);
    flushDeletes();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(topLevel("FormURUN_LISTESI"), nullptr);
    EXPECT_EQ(caption(), QStringLiteral("GÜNCELLE"));
    EXPECT_EQ(text("seriNumarasi"), QStringLiteral("8690001"));
    EXPECT_EQ(text("urunAdi"), QStringLiteral("Ayran"));
    EXPECT_EQ(text("birimSatisFiyati"), QStringLiteral("7,5"));
    // Size "l" matched the list's "L", so the match ignores letter case.
    EXPECT_EQ(part<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("L")) << "letter case not regarded";
    EXPECT_EQ(part<QComboBox>(form, "ComboBox2")->currentIndex(), -1) << "a colour not in the list";
    EXPECT_EQ(form->form().urunNo, QString::number(chosen.UrunNo));
}

// Amounts stored empty arrive as empty boxes, not as "0": saved again, an empty second price takes the sale
// price and an empty limit becomes 0, as for a product typed in.
TEST_F(StockEntryWindow, AmountsStoredEmptyArriveEmptyFromTheProductList)
{
    const Product chosen = addProduct(QStringLiteral("Ayran"), QStringLiteral("8690001"), "7.5");
    // NULL in three amount columns, as a product stored with those amounts empty.
    database.exec(QStringLiteral("UPDATE Urunler SET BirimSatisFiyati2 = NULL, \"LIMIT\" = NULL, "
                                 "BirimAlisFiyati = NULL WHERE UrunNo = %1")
                      .arg(chosen.UrunNo));
    open();
    click(form, "BitBtn5");
    auto* list = qobject_cast<TFormURUN_LISTESI*>(topLevel("FormURUN_LISTESI"));
    ASSERT_NE(list, nullptr);
    doubleClickRow(part<QTableView>(list, "DBGrid1"), 0);
    flushDeletes();
    ASSERT_EQ(caption(), QStringLiteral("GÜNCELLE"));
    // The stock 5 comes from addProduct's row.
    EXPECT_EQ(text("stoktakiBirimMiktari"), QStringLiteral("5"));
    EXPECT_EQ(text("birimSatisFiyati"), QStringLiteral("7,5"));
    EXPECT_EQ(text("birimAlisFiyati"), QString());
    EXPECT_EQ(text("Edit1"), QString());
    EXPECT_EQ(text("Edit2"), QString());

    type(form, "birimAlisFiyati", QStringLiteral("4"));
    click(form, "kaydet");
    EXPECT_EQ(testPrompt().texts().value(0), QStringLiteral("Stok Başarıyla Güncellendi."));
    const Product saved = *products().byId(chosen.UrunNo);
    // The empty second price took the sale price, 7.5.
    EXPECT_EQ(saved.BirimSatisFiyati2, Currency::fromDecimalText(QStringLiteral("7.5")));
    EXPECT_EQ(saved.LIMIT, Currency());
    // The empty limit was saved as 0, no longer marked as stored empty.
    EXPECT_FALSE(saved.storedEmpty.LIMIT);
}

TEST_F(StockEntryWindow, CloseAsksForTheTilesOrTheBrowser)
{
    open();
    int tiles = 0, browsers = 0;
    // Counts which of the two signals the window emits when it closes.
    QObject::connect(form, &TFormUrunKayit::homeTilesWanted, [&] { ++tiles; });
    QObject::connect(form, &TFormUrunKayit::productBrowserWanted, [&] { ++browsers; });
    clickLabel(form, "Label22");
    flushDeletes();
    // The window deleted itself, so the QPointer is null.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(tiles, 1);

    open();
    // With DUZENLEDENGELDI set, closing asks for the product browser instead of the home tiles.
    form->DUZENLEDENGELDI = true;
    // Connected again because this is a new window.
    QObject::connect(form, &TFormUrunKayit::productBrowserWanted, [&] { ++browsers; });
    QTest::keyClick(part<QWidget>(form, "urunAdi"), Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(browsers, 1);
}
