// The product browser driven through its widgets: searches, stock addition, delete, labels, filter and the
// inventory report.
#include "CatalogueFixture.h"
#include "ListGridChecks.h"
#include "support/FakePrinterSink.h"
#include "support/FakeSpreadsheetOpener.h"
#include "support/Money.h"
#include "support/ReportProgressDriver.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/StatementCounter.h"

#include "catalogue/UnitUrunBilgileriD.h"
#include "catalogue/logic/LabelPrinting.h"
#include "catalogue/logic/ProductBrowserModel.h"
#include "catalogue/logic/ProductBrowsing.h"
#include "data/ShopStore.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "report/ui/ReportPreview.h"
#include "spreadsheet/WorkbookReader.h"

#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTimer>

using namespace karven;
using namespace karven::test;

namespace {

class ProductBrowser : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        SettingsStore().remove(QStringLiteral("BarkodYazicisi"));
        LabelLayout::reset();
        ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
    }

    void TearDown() override
    {
        delete browser;
        flushDeletes();
    }

    ShopSeed::ProductRow product(const QString& name, const QString& barcode) const
    {
        return ShopSeed(db()).product(name).barcode(barcode).group(QStringLiteral("GIDA"), 2);
    }

    void open()
    {
        browser = new TformUrunBilgileriD(db());
        browser->show();
        // Focus moves only inside the active window.
        browser->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
    }

    QTableView* grid() const { return part<QTableView>(browser, "DBGrid1"); }
    QStringList column(int c) const
    {
        QStringList values;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            values << grid()->model()->index(row, c).data().toString();
        return values;
    }
    QStringList names() const { return column(1); }
    void makeCurrent(const QString& name) const
    {
        const int row = int(names().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        grid()->setCurrentIndex(grid()->model()->index(row, 1));
    }
    Currency stockOf(qint64 urunNo) const { return products().byId(urunNo).value_or(Product{}).StoktakiBirimMiktari; }

    // Presses a button whose report opens in the preview, prints it there and closes it; the printed texts.
    QStringList printFromPreview(const char* button, FakePrinterSink& sink)
    {
        const WhenPreviewShows preview([](ReportPreview* shown) {
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("yazdirButton")), Qt::LeftButton);
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("kapatButton")), Qt::LeftButton);
        });
        const qsizetype before = sink.jobs.size();
        tap(browser, QString::fromLatin1(button));
        EXPECT_TRUE(preview.shown());
        EXPECT_EQ(sink.jobs.size(), before + 1);
        QStringList texts;
        if (sink.jobs.size() > before) {
            for (const ReportPage& page : sink.jobs.last().document.pages)
                texts += page.texts();
        }
        return texts;
    }

    QPointer<TformUrunBilgileriD> browser;
};

} // namespace

// "İptal" while the labels' rows go, once they are laid out: the progress says so at once, and neither the
// message about the label printer nor the preview follows.
TEST_F(ProductBrowser, ACancelWhileTheLabelRowsGoShowsNothing)
{
    for (int i = 0; i < 4; ++i)
        product(QStringLiteral("Lokum %1").arg(i), QStringLiteral("7200000%1").arg(i)).add();
    FakePrinterSink sink;
    open();
    grid()->selectAll();
    int previews = 0;
    const WhenPreviewShows preview([&](ReportPreview* shown) {
        ++previews;
        shown->reject();
    });
    FollowTheRowsLetGo rows(FollowTheRowsLetGo::Press::AtFirstSlice);
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn2");
    ASSERT_GE(rows.slices, 1);
    EXPECT_EQ(rows.labelAfter, QStringLiteral("Durduruluyor…"));
    QTest::qWait(10);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("4 ürünün etiketi basılacak. Devam edilsin mi?")});
    EXPECT_EQ(shownReportProgress(), nullptr);
    EXPECT_TRUE(sink.jobs.isEmpty());
}

// The list shows the second sale price under "Birim 2. Fiyat" and the stock with its fractions.
TEST_F(ProductBrowser, ListShowsTheSecondPriceAndFractionalStock)
{
    product(QStringLiteral("Peynir"), QStringLiteral("11"))
        .price(money("10"))
        .secondPrice(money("8.5"))
        .stock(money("2.75"))
        .add();
    open();
    const auto* model = grid()->model();
    int second = -1;
    int stock = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Birim 2. Fiyat"))
            second = c;
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Stok Adedi"))
            stock = c;
    }
    ASSERT_GE(second, 0);
    ASSERT_GE(stock, 0);
    EXPECT_EQ(column(second), QStringList{QStringLiteral("8,50")});
    EXPECT_EQ(column(stock), QStringList{QStringLiteral("2,75")});
}

// Stock is added as a change to what is stored now, so a sale posted while the browser was open is kept.
TEST_F(ProductBrowser, AddedStockKeepsASalePostedMeanwhile)
{
    const qint64 cheese = product(QStringLiteral("Peynir"), QStringLiteral("11")).stock(money("10")).add();
    open();
    makeCurrent(QStringLiteral("Peynir"));
    ASSERT_TRUE(products().addStock(cheese, money("-1"))); // sold at the till meanwhile
    type(browser, "birimMiktari", QStringLiteral("2,5"));
    testPrompt().setNextAnswer(true);
    click(browser, "ekle");
    EXPECT_EQ(testPrompt().shown().last().text,
              QStringLiteral("Bu Ürüne 2,5 Birim Ekleme Yapmak İstediğinizden Emin Misiniz ?"));
    EXPECT_EQ(stockOf(cheese), money("11.5"));
    EXPECT_EQ(column(7), QStringList{QStringLiteral("11,5")}) << "the list shows the stored stock";
}

// What "Ekle" does with each kind of quantity: nothing, a refusal, or a change after the question.
TEST_F(ProductBrowser, StockAdditionByQuantity)
{
    const qint64 cheese = product(QStringLiteral("Peynir"), QStringLiteral("11")).stock(money("10")).add();
    open();
    struct Case
    {
        const char* typed;
        int answer; // -1: no question expected
        const char* stockAfter;
        int messages;
    };
    for (const Case& c :
         {Case{"", -1, "10", 0}, Case{"0", -1, "10", 0}, Case{"abc", -1, "10", 1}, Case{"5", 0, "10", 1},
          Case{"-3", 1, "7", 1}, Case{"100000", -1, "7", 1}, Case{"-100000", -1, "7", 1}}) {
        testPrompt().clear();
        if (c.answer >= 0)
            testPrompt().setNextAnswer(c.answer == 1);
        type(browser, "birimMiktari", QString::fromLatin1(c.typed));
        click(browser, "ekle");
        EXPECT_EQ(stockOf(cheese), money(c.stockAfter)) << c.typed;
        EXPECT_EQ(testPrompt().shown().size(), c.messages) << c.typed;
    }
}

// The quantity "Ekle" takes: within the shop's quantity bound either way, a reduction included, and refused
// beyond it with the side it went past.
TEST(StockAdditionText, QuantitiesWithinTheSharedBound)
{
    const struct
    {
        const char* typed;
        std::optional<const char*> quantity;
        const char* refusal;
    } cases[] = {
        {"", {}, ""},
        {"0", {}, ""},
        {"2,5", "2.5", ""},
        {"99999", "99999", ""},
        {"-99999", "-99999", ""},
        {"100000", {}, "Miktar en fazla 99.999 olabilir."},
        {"-100000", {}, "Miktar en az -99.999 olabilir."},
        {"-99999,5", {}, "Miktar en az -99.999 olabilir."},
        {"abc", {}, "\"abc\" geçerli bir miktar değil. Ondalık ayracı virgüldür, Örn. ( 2,5 )"},
    };
    for (const auto& c : cases) {
        const StockAddition addition = readStockAddition(QString::fromUtf8(c.typed));
        EXPECT_EQ(addition.quantity.has_value(), c.quantity.has_value()) << c.typed;
        if (addition.quantity && c.quantity) {
            EXPECT_EQ(*addition.quantity, money(*c.quantity)) << c.typed;
        }
        EXPECT_EQ(addition.refusal, QString::fromUtf8(c.refusal)) << c.typed;
    }
}

// "Ürünü Sil" deletes the current product only, after the question; No deletes nothing.
TEST_F(ProductBrowser, DeleteRemovesOnlyTheCurrentProduct)
{
    for (const char* name : {"Ayran", "Bal", "Ceviz"})
        product(QString::fromLatin1(name), QString::fromLatin1(name)).add();
    open();
    grid()->selectAll();
    grid()->selectionModel()->setCurrentIndex(grid()->model()->index(1, 1), QItemSelectionModel::NoUpdate);
    testPrompt().setNextAnswer(false);
    click(browser, "BitBtn1");
    EXPECT_EQ(names().size(), 3);
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn1");
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ayran"), QStringLiteral("Ceviz")}));
    EXPECT_EQ(products().listing({}).size(), 2);
}

// Barcode Enter lists exact matches; the name box lists names starting with the typed letters in Turkish case; a
// chosen group narrows any of them.
TEST_F(ProductBrowser, SearchesByBarcodeNameAndGroup)
{
    product(QStringLiteral("Çay"), QStringLiteral("100")).add();
    product(QStringLiteral("Çakıl"), QStringLiteral("1000")).add();
    product(QStringLiteral("Cacık"), QStringLiteral("200")).add();
    ShopSeed(db())
        .product(QStringLiteral("Çamaşır Suyu"))
        .barcode(QStringLiteral("300"))
        .group(QStringLiteral("İÇECEK"), 3)
        .add();
    open();
    EXPECT_EQ(names().size(), 4);

    type(browser, "seriNumarasi", QStringLiteral("100"));
    pressEnter(browser, "seriNumarasi");
    EXPECT_EQ(names(), QStringList{QStringLiteral("Çay")});
    type(browser, "seriNumarasi", QStringLiteral("999"));
    pressEnter(browser, "seriNumarasi");
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("Belirtilen Seri Numarasına Sahip Bir Ürün Bulunamadı.")});
    EXPECT_EQ(names().size(), 4);

    type(browser, "urunAdi", QStringLiteral("ÇA"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Çakıl"), QStringLiteral("Çamaşır Suyu"), QStringLiteral("Çay")}));
    choose(browser, "ComboKategoriler", QStringLiteral("İÇECEK"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Çamaşır Suyu")});
    type(browser, "urunAdi", QStringLiteral("ça'"));
    EXPECT_TRUE(names().isEmpty()) << "a quote is text, not SQL";

    click(browser, "temizle");
    EXPECT_EQ(names().size(), 4);
    EXPECT_EQ(part<QComboBox>(browser, "ComboKategoriler")->currentText(), QString());
    EXPECT_TRUE(part<QLineEdit>(browser, "seriNumarasi")->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

// A barcode of letters and digits is no figure that shrinks to its cell: the "Barkod No" column widens to the
// longest one listed (the grid scrolls sideways) and goes back to its own width for a listing without it.
TEST_F(ProductBrowser, TheBarcodeColumnShowsTheLongestBarcodeWhole)
{
    ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
    const QString longest = QStringLiteral("KARVENORTABARKOD12");
    product(QStringLiteral("Çay"), QStringLiteral("100")).add();
    product(QStringLiteral("Kalem"), longest).add();
    product(QStringLiteral("Silgi"), QStringLiteral("KARVEN1")).add();
    open();
    const int column = ProductBrowserModel::SeriNumarasi;
    const int row = int(names().indexOf(QStringLiteral("Kalem")));
    ASSERT_GE(row, 0);
    ASSERT_EQ(grid()->model()->index(row, column).data().toString(), longest);
    // Where the style draws an item's text: the cell less a margin on either side.
    const auto textWidth = [this](int r) {
        const int margin = grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid()) + 1;
        return grid()->visualRect(grid()->model()->index(r, column)).width() - 2 * margin;
    };
    EXPECT_GE(textWidth(row), QFontMetricsF(grid()->font()).horizontalAdvance(longest));
    EXPECT_GT(grid()->horizontalScrollBar()->maximum(), 0);

    const int wide = grid()->columnWidth(column);
    type(browser, "seriNumarasi", QStringLiteral("100"));
    pressEnter(browser, "seriNumarasi");
    ASSERT_EQ(names(), QStringList{QStringLiteral("Çay")});
    EXPECT_LT(grid()->columnWidth(column), wide);
    click(browser, "temizle");
    EXPECT_EQ(grid()->columnWidth(column), wide);
}

// A 32-letter barcode in the last rows fetched widens "Barkod No" at the name's cost: the three price columns
// stay in view with every figure whole, at both screen sizes, and the box at the top shows the barcode whole.
TEST_F(ProductBrowser, ALongBarcodeKeepsThePricesInViewAndShowsWhole)
{
    seedShopForListGrids(db(), 300);
    for (const int width : {1366, 1024}) {
        const std::string size = std::to_string(width);
        ScreenMetrics::setForTesting({QRect(0, 0, width, 768)});
        open();
        QAbstractItemModel* model = grid()->model();
        ASSERT_LT(model->rowCount(), 300) << size; // fetched lazily
        const int laidOut = grid()->columnWidth(ProductBrowserModel::SeriNumarasi);
        while (model->canFetchMore({}))
            model->fetchMore({}); // as the grid does when scrolled down
        const int last = model->rowCount() - 1;
        ASSERT_EQ(model->index(last, ProductBrowserModel::SeriNumarasi).data().toString(), longestBarcode) << size;
        EXPECT_GT(grid()->columnWidth(ProductBrowserModel::SeriNumarasi), laidOut) << size;
        grid()->scrollTo(model->index(last, ProductBrowserModel::UrunNo));
        ASSERT_TRUE(grid()->verticalScrollBar()->isVisible()) << size;
        ASSERT_EQ(grid()->horizontalScrollBar()->value(), 0) << size;
        expectTextWhole(grid(), model->index(last, ProductBrowserModel::SeriNumarasi), size + " barcode");
        for (int row = last - 2; row <= last; ++row) {
            for (const int c : {int(ProductBrowserModel::BirimAlisFiyati), int(ProductBrowserModel::BirimSatisFiyati),
                                int(ProductBrowserModel::SecondPrice)}) {
                expectFigureWhole(grid(), model->index(row, c), size + " column " + std::to_string(c));
            }
        }

        makeCurrent(QStringLiteral("ZEYTİNYAĞLI ENGİNAR KALBİ CAM KAVANOZ 720 G"));
        expectBoxWhole(part<QLineEdit>(browser, "seriNumarasi"), longestBarcode, size + " box");
        delete browser;
        flushDeletes();
    }
}

// The filter ANDs the attributes given, each matched as typed ("%" a wildcard); with none it says so.
TEST_F(ProductBrowser, FilterMatchesTheAttributesGiven)
{
    product(QStringLiteral("Gömlek"), QStringLiteral("1")).brand(QStringLiteral("AB")).size(QStringLiteral("M")).add();
    product(QStringLiteral("Ceket"), QStringLiteral("2")).brand(QStringLiteral("ABC")).size(QStringLiteral("M")).add();
    product(QStringLiteral("Etek"), QStringLiteral("3")).brand(QStringLiteral("AB")).size(QStringLiteral("S")).add();
    product(QStringLiteral("Şapka"), QStringLiteral("4")).brand(QStringLiteral("O'NEIL")).add();
    open();
    tap(browser, "BitBtn5");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Filtreleme için en az bir değer seçilmeli.")});
    EXPECT_EQ(names().size(), 4);

    struct Case
    {
        const char* brand;
        const char* size;
        QStringList listed;
    };
    for (const Case& c : {Case{"AB", "", {QStringLiteral("Etek"), QStringLiteral("Gömlek")}},
                          Case{"A%", "", {QStringLiteral("Ceket"), QStringLiteral("Etek"), QStringLiteral("Gömlek")}},
                          Case{"A%", "M", {QStringLiteral("Ceket"), QStringLiteral("Gömlek")}},
                          Case{"O'NEIL", "", {QStringLiteral("Şapka")}}}) {
        type(browser, "Edit1", QString::fromLatin1(c.brand));
        if (*c.size)
            choose(browser, "ComboBox1", QString::fromLatin1(c.size));
        else
            part<QComboBox>(browser, "ComboBox1")->setCurrentIndex(0);
        tap(browser, "BitBtn5");
        EXPECT_EQ(names(), c.listed) << c.brand << " " << c.size;
    }
}

// The inventory report of the listed products: its totals, the whole product count, the shop's name, and each
// group once.
TEST_F(ProductBrowser, InventoryReportTotalsTheListedProducts)
{
    ShopStore shops(db());
    ShopInfo shop = shops.shop().value_or(ShopInfo{});
    shop.UreticiAdi = QStringLiteral("KÖŞE BAKKAL");
    ASSERT_TRUE(shops.saveShop(shop));
    product(QStringLiteral("Ayran"), QStringLiteral("1"))
        .stock(money("2"))
        .purchasePrice(money("10"))
        .price(money("15"))
        .add();
    ShopSeed(db())
        .product(QStringLiteral("Bal"))
        .barcode(QStringLiteral("2"))
        .group(QStringLiteral("İÇECEK"), 3)
        .stock(money("3"))
        .purchasePrice(money("20"))
        .price(money("30"))
        .add();
    product(QStringLiteral("Ceviz"), QStringLiteral("3"))
        .stock(money("1"))
        .purchasePrice(money("1"))
        .price(money("1"))
        .add();
    open();
    FakePrinterSink sink;
    // Nothing to filter by: the message, then the report of the list as it stands.
    const QStringList all = printFromPreview("BitBtn6", sink);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Filtreleme için en az bir değer seçilmeli.")});
    EXPECT_TRUE(all.contains(QStringLiteral("KÖŞE BAKKAL")));
    EXPECT_EQ(all.count(QStringLiteral("Grup Adı : GIDA")), 1) << "ordered by group, so each group heads once";
    EXPECT_EQ(all.count(QStringLiteral("Grup Adı : İÇECEK")), 1);
    const qsizetype count = all.indexOf(QStringLiteral(" TOPLAM ÜRÜN SAYISI"));
    ASSERT_GE(count, 0);
    EXPECT_EQ(all.mid(count + 1, 2), (QStringList{QStringLiteral(":"), QStringLiteral("3")}));
}

// The inventory's groups come in the Turkish alphabet's order, whatever the letter case: c before ç, g before ğ before
// h, ı before i, then ö, ş, ü in their places.
TEST_F(ProductBrowser, InventoryGroupsComeInTurkishOrder)
{
    const QStringList turkishOrder{QStringLiteral("AGAT"),    QStringLiteral("AĞAÇ"),  QStringLiteral("AHŞAP"),
                                   QStringLiteral("bal"),     QStringLiteral("CAM"),   QStringLiteral("çay"),
                                   QStringLiteral("IHLAMUR"), QStringLiteral("ılık"),  QStringLiteral("İÇECEK"),
                                   QStringLiteral("ÖRTÜ"),    QStringLiteral("ŞEKER"), QStringLiteral("ÜTÜ")};
    for (qsizetype i = turkishOrder.size() - 1; i >= 0; --i)
        ShopSeed(db())
            .product(QStringLiteral("Ürün %1").arg(i))
            .barcode(QString::number(7270000 + i))
            .group(turkishOrder.at(i), int(i) + 1)
            .add();
    open();
    FakePrinterSink sink;
    const QStringList all = printFromPreview("BitBtn6", sink);
    QStringList groups;
    for (const QString& text : all) {
        if (text.startsWith(QStringLiteral("Grup Adı : ")))
            groups << text.mid(11);
    }
    EXPECT_EQ(groups, turkishOrder);
}

// The worked example: two products, their totals.
TEST_F(ProductBrowser, InventoryReportOfTheWorkedExample)
{
    product(QStringLiteral("Ayran"), QStringLiteral("1"))
        .brand(QStringLiteral("X"))
        .stock(money("2"))
        .purchasePrice(money("10"))
        .price(money("15"))
        .add();
    product(QStringLiteral("Bal"), QStringLiteral("2"))
        .brand(QStringLiteral("X"))
        .stock(money("3"))
        .purchasePrice(money("20"))
        .price(money("30"))
        .add();
    product(QStringLiteral("Ceviz"), QStringLiteral("3"))
        .brand(QStringLiteral("Y"))
        .stock(money("9"))
        .purchasePrice(money("9"))
        .price(money("9"))
        .add();
    open();
    type(browser, "Edit1", QStringLiteral("X"));
    FakePrinterSink sink;
    const QStringList all = printFromPreview("BitBtn6", sink);
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(u'|').toStdString();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ayran"), QStringLiteral("Bal")})) << "the filter stays on the list";
    const qsizetype total = all.indexOf(QStringLiteral("GENEL TOPLAM :"));
    ASSERT_GE(total, 0) << all.join(u'|').toStdString();
    EXPECT_EQ(all.mid(total + 1, 4), (QStringList{QStringLiteral("30,00"), QStringLiteral("80,00"),
                                                  QStringLiteral("45,00"), QStringLiteral("120,00")}));
    for (const char* line : {" TOPLAM CİRO", " TOPLAM KÂR", " TOPLAM ÜRÜN SAYISI"}) {
        const qsizetype at = all.indexOf(QString::fromUtf8(line));
        ASSERT_GE(at, 0) << line;
        EXPECT_EQ(all.value(at + 2), QString::fromUtf8(QByteArray(line) == " TOPLAM CİRO"  ? "120,00"
                                                       : QByteArray(line) == " TOPLAM KÂR" ? "40,00"
                                                                                           : "2"))
            << line;
    }
}

// One label per selected product, found by its number: a namesake is not printed with it.
TEST_F(ProductBrowser, LabelsForTheSelectedProductsOnly)
{
    product(QStringLiteral("Lokum"), QStringLiteral("72000001")).add();
    product(QStringLiteral("Lokum"), QStringLiteral("72000002")).add();
    product(QStringLiteral("Zeytin"), QStringLiteral("72000003")).add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    const int second = int(column(5).indexOf(QStringLiteral("72000002")));
    ASSERT_GE(second, 0);
    grid()->selectRow(second);
    click(browser, "BitBtn2");
    ASSERT_EQ(sink.jobs.size(), 1);
    QStringList printed;
    for (const ReportPage& page : sink.jobs.first().document.pages) {
        for (const PlacedObject& object : page.objects) {
            if (object.object.type == ReportObject::Type::Barcode)
                printed << object.text;
        }
    }
    EXPECT_EQ(printed, QStringList{QStringLiteral("72000002")});

    grid()->clearSelection();
    click(browser, "BitBtn2");
    EXPECT_EQ(sink.jobs.size(), 1) << "nothing selected prints nothing";
    EXPECT_TRUE(testPrompt().texts().isEmpty());
}

// Right after opening, the first row is drawn as current and is the one selected: "BARKOD Bas" prints it.
TEST_F(ProductBrowser, TheRowShownCurrentAtOpeningPrints)
{
    product(QStringLiteral("Zeytin"), QStringLiteral("72000003")).add();
    product(QStringLiteral("Lokum"), QStringLiteral("72000001")).add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    ASSERT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(grid()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(0));
    click(browser, "BitBtn2");
    ASSERT_EQ(sink.jobs.size(), 1);
    QStringList printed;
    for (const ReportPage& page : sink.jobs.first().document.pages) {
        for (const PlacedObject& object : page.objects) {
            if (object.object.type == ReportObject::Type::Barcode)
                printed << object.text;
        }
    }
    EXPECT_EQ(printed, QStringList{QStringLiteral("72000001")}) << "Lokum comes first in name order";
    EXPECT_TRUE(testPrompt().texts().isEmpty());
}

// Select all (Ctrl+A) takes every listed product, also those the grid has not fetched yet, and the number of labels
// is said before they print; rows the grid fetches later show selected too.
TEST_F(ProductBrowser, SelectAllLabelsTheWholeList)
{
    constexpr int count = 300; // more than the grid fetches at once
    for (int i = 0; i < count; ++i)
        product(QStringLiteral("Ürün %1").arg(i, 3, 10, QLatin1Char('0')), QString::number(72100000 + i)).add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    QAbstractItemModel* model = grid()->model();
    const int fetched = model->rowCount();
    ASSERT_LT(fetched, count);
    const auto question = [](int labels) {
        return QStringLiteral("%1 ürünün etiketi basılacak. Devam edilsin mi?").arg(labels);
    };

    // A row left out of the fetched ones: the selection is what it shows.
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    grid()->selectionModel()->select(model->index(3, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    testPrompt().setNextAnswer(false);
    click(browser, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{question(fetched - 1)});
    testPrompt().clear();

    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    testPrompt().setNextAnswer(false);
    click(browser, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{question(count)});
    EXPECT_TRUE(sink.jobs.isEmpty()) << "\"Hayır\" prints nothing";
    testPrompt().clear();

    while (model->canFetchMore({}))
        model->fetchMore({});
    EXPECT_EQ(grid()->selectionModel()->selectedRows().size(), count);
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{question(count)});
    ASSERT_EQ(sink.jobs.size(), count);
    QSet<QString> printed;
    for (const FakePrinterSink::Job& job : sink.jobs) {
        for (const ReportPage& page : job.document.pages) {
            for (const PlacedObject& object : page.objects) {
                if (object.object.type == ReportObject::Type::Barcode)
                    printed.insert(object.text);
            }
        }
    }
    EXPECT_EQ(printed.size(), count);
}

// Without a label printer the message comes once and one preview shows every selected label.
TEST_F(ProductBrowser, WithoutLabelPrinterOneMessageAndOnePreview)
{
    product(QStringLiteral("Lokum"), QStringLiteral("72000001")).add();
    product(QStringLiteral("Zeytin"), QStringLiteral("72000003")).add();
    FakePrinterSink sink;
    open();
    grid()->selectAll();
    int previews = 0;
    closeNextPreview(&previews);
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn2");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(testPrompt().texts(), (QStringList{QStringLiteral("2 ürünün etiketi basılacak. Devam edilsin mi?"),
                                                 QStringLiteral("AYARLARDAN BARKOD YAZICISINI SEÇİNİZ.")}));
    EXPECT_TRUE(sink.jobs.isEmpty());
}

// A label that cannot be printed is said in Turkish before the printer is asked for, with or without one, and
// nothing is printed: neither that label nor the good one selected with it.
TEST_F(ProductBrowser, AnUnprintableLabelIsSaidBeforeThePrinterIsAskedFor)
{
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    struct Case
    {
        const char* what;
        QString barcode;
        QString message;
    };
    const Case cases[] = {
        {"a letter Code 128 cannot carry", QStringLiteral("ŞEKER-01"),
         QStringLiteral("Barkoda çevrilemedi: Code 128 barkodunda Ş kullanılamaz. Code 128 barkodu Latin harflerini, "
                        "rakamları ve yaygın işaretleri taşır: Ç, Ö, Ü, ç, ö, ü olur; Ş, Ğ, İ, ş, ğ, ı olmaz. Barkod: "
                        "\"ŞEKER-01\".")},
        {"too wide for the label", alphabet,
         QStringLiteral("Barkod etikete sığmıyor: okunabilmesi için 85,4 mm genişlik gerekiyor, yazdırılabilir alan "
                        "71,4 mm. Barkod: \"%1\".")
             .arg(alphabet)},
    };
    product(QStringLiteral("Lokum"), QStringLiteral("72000001")).add();
    for (const Case& c : cases)
        product(QString::fromLatin1(c.what), c.barcode).add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    int previews = 0;
    for (const bool printerSet : {false, true}) {
        if (printerSet)
            SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (printerSet ? ", printer set" : ", no printer"));
            open();
            grid()->clearSelection();
            for (const QString& barcode : {QStringLiteral("72000001"), c.barcode}) {
                const int row = int(column(5).indexOf(barcode));
                ASSERT_GE(row, 0);
                grid()->selectionModel()->select(grid()->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            closeNextPreview(&previews);
            testPrompt().setNextAnswer(true);
            click(browser, "BitBtn2");
            QCoreApplication::processEvents();
            EXPECT_EQ(testPrompt().texts(),
                      (QStringList{QStringLiteral("2 ürünün etiketi basılacak. Devam edilsin mi?"), c.message}))
                << testPrompt().texts().join(u'|').toStdString();
            testPrompt().clear();
            delete browser;
            flushDeletes();
        }
    }
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(sink.jobs.isEmpty());
}

// The export hands over amounts as stored: one stored empty leaves its cell empty, a 0 stays 0.
TEST_F(ProductBrowser, ExportLeavesAmountsStoredEmptyEmpty)
{
    const qint64 lokum = product(QStringLiteral("Lokum"), QStringLiteral("72000001")).stock(money("0")).add();
    const qint64 zeytin = product(QStringLiteral("Zeytin"), QStringLiteral("72000003"))
                              .stock(money("3"))
                              .purchasePrice(money("2.5"))
                              .price(money("4"))
                              .add();
    database.exec(
        QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = NULL, BirimAlisFiyati = NULL WHERE UrunNo = %1")
            .arg(zeytin));
    FakeSpreadsheetOpener opener;
    open();
    click(browser, "BitBtnExcel");
    ASSERT_EQ(opener.opened.size(), 1) << testPrompt().texts().join(u'|').toStdString();
    const WorkbookRead read = readWorkbookSheet(opener.opened.first(), QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    const QList<SheetRow> rows = read.sheet.denseRows();
    ASSERT_EQ(rows.size(), 4);
    const SheetRow& first = rows.at(2);
    const SheetRow& second = rows.at(3);
    EXPECT_EQ(first.value(0), SheetCell::number(QString::number(lokum)));
    EXPECT_EQ(first.value(4), SheetCell::number(u"0"));
    EXPECT_EQ(first.value(5), SheetCell::number(u"0"));
    EXPECT_EQ(second.value(0), SheetCell::number(QString::number(zeytin)));
    EXPECT_TRUE(second.value(4).isEmpty()) << second.value(4).text().toStdString();
    EXPECT_TRUE(second.value(5).isEmpty()) << second.value(5).text().toStdString();
    EXPECT_EQ(second.value(6), SheetCell::number(u"4"));
}

// Closing writes nothing: a half-typed quantity is not added.
TEST_F(ProductBrowser, CloseWritesNothing)
{
    const qint64 cheese = product(QStringLiteral("Peynir"), QStringLiteral("11")).stock(money("10")).add();
    open();
    type(browser, "birimMiktari", QStringLiteral("4"));
    type(browser, "urunAdi", QStringLiteral("Değişmiş"));
    click(browser, "kapat");
    flushDeletes();
    EXPECT_TRUE(browser.isNull());
    EXPECT_EQ(stockOf(cheese), money("10"));
    EXPECT_EQ(products().byId(cheese)->UrunAdi, QStringLiteral("Peynir"));
}

// The whole list's inventory runs long: its progress shows over the browser, and "İptal" there shows nothing more.
TEST_F(ProductBrowser, LongInventoryShowsItsProgressAndItsCancelShowsNothing)
{
    for (int i = 0; i < 150; ++i)
        product(QStringLiteral("Ürün %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("%1").arg(1000 + i))
            .stock(money("1"))
            .add();
    open();
    FakePrinterSink sink;
    CancelFromTheProgress user;
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            previewed = true;
            preview->reject();
        }
    });
    tap(browser, QStringLiteral("BitBtn6"));
    EXPECT_EQ(user.lastPage, 2);
    EXPECT_EQ(user.cancelText, QStringLiteral("İptal"));
    EXPECT_TRUE(user.label.startsWith(QStringLiteral("Rapor hazırlanıyor..."))) << user.label.toStdString();
    QTest::qWait(10);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(shownReportProgress(), nullptr);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Filtreleme için en az bir değer seçilmeli.")});
    EXPECT_TRUE(sink.jobs.isEmpty());
}

// The inventory's rows carry only the columns it prints, and its pages are those of the product's every column.
TEST_F(ProductBrowser, InventoryRowsCarryThePrintedColumnsAndGiveTheSamePages)
{
    for (int i = 0; i < 90; ++i)
        ShopSeed(db())
            .product(i % 5 ? QStringLiteral("Ürün %1").arg(i)
                           : QStringLiteral("Uzun adlı ürün %1 şekerli ince belli çay bardağı").arg(i))
            .barcode(QStringLiteral("%1").arg(5000 + i))
            .group(i < 45 ? QStringLiteral("GIDA") : QStringLiteral("İÇECEK"), i < 45 ? 2 : 3)
            .brand(QStringLiteral("Marka"))
            .size(QStringLiteral("L"))
            .stock(money(i % 2 ? "2" : "1.5"))
            .purchasePrice(money("10.25"))
            .price(money("14.99"))
            .add();
    ProductListing listing;
    listing.order = ProductListing::Order::ByGroupThenName;
    QString error;
    const QList<Product> all = products().listing(listing, &error);
    ASSERT_EQ(all.size(), 90) << error.toStdString();
    const ReportData rows = inventoryReportData(all, QStringLiteral("KÖŞE BAKKAL"));
    EXPECT_EQ(rows.dataSet(reportNames::products)->rows.first().size(), 10);

    ReportData everyColumn = labelData(all);
    everyColumn.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), QStringLiteral("KÖŞE BAKKAL")}}});
    const QDateTime now = QDateTime::currentDateTime();
    ReportDocument before;
    ReportDocument after;
    ASSERT_TRUE(layoutReport(inventoryReport(), everyColumn, now, &before, &error));
    ASSERT_TRUE(layoutReport(inventoryReport(), rows, now, &after, &error));
    ASSERT_GE(before.pages.size(), 2);
    ASSERT_EQ(after.pages.size(), before.pages.size());
    for (qsizetype i = 0; i < before.pages.size(); ++i) {
        EXPECT_EQ(after.pages.at(i).texts(), before.pages.at(i).texts()) << i;
        ASSERT_EQ(after.pages.at(i).objects.size(), before.pages.at(i).objects.size());
        for (qsizetype o = 0; o < before.pages.at(i).objects.size(); ++o)
            EXPECT_EQ(after.pages.at(i).objects.at(o).rect, before.pages.at(i).objects.at(o).rect);
    }
}

// The whole list's inventory and its labels read their products under the progress the click starts: it is asked
// with each product read, before any page is laid out, and "İptal" there shows, prints and says nothing more.
TEST_F(ProductBrowser, WholeListReportsReadUnderTheirProgressAndItsCancelStopsTheRead)
{
    for (int i = 0; i < 40; ++i)
        product(QStringLiteral("Ürün %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("%1").arg(72300000 + i))
            .stock(money("1"))
            .add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    struct Case
    {
        const char* button;
        QStringList said; // before the read
    };
    for (const Case& c : {Case{"BitBtn6", {QStringLiteral("Filtreleme için en az bir değer seçilmeli.")}},
                          Case{"BitBtn2", {QStringLiteral("40 ürünün etiketi basılacak. Devam edilsin mi?")}}}) {
        SCOPED_TRACE(c.button);
        testPrompt().clear();
        grid()->selectAll();
        testPrompt().setNextAnswer(true);
        CancelDuringTheRead user;
        int previews = 0;
        closeNextPreview(&previews);
        tap(browser, QString::fromLatin1(c.button));
        EXPECT_EQ(user.lastRow, 2) << "the read stops at once";
        EXPECT_EQ(user.slicesLetGo, 1) << "the rows read went without the progress answering";
        EXPECT_EQ(user.pagesLaidOut, 0);
        EXPECT_EQ(user.cancelText, QStringLiteral("İptal"));
        EXPECT_TRUE(user.label.startsWith(QStringLiteral("Rapor hazırlanıyor..."))) << user.label.toStdString();
        QTest::qWait(10);
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(shownReportProgress(), nullptr);
        EXPECT_EQ(testPrompt().texts(), c.said);
        EXPECT_TRUE(sink.jobs.isEmpty());
    }
}

// The question before the labels of the whole list comes from a count: no product is read before the shop says "Evet".
TEST_F(ProductBrowser, TheLabelQuestionCountsTheListWithoutReadingIt)
{
    for (int i = 0; i < 30; ++i)
        product(QStringLiteral("Ürün %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("%1").arg(72400000 + i))
            .add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    grid()->selectAll();
    // A read of the products names every column, the description among them.
    StatementCounter reads(db(), QStringLiteral("UrunAciklamasi"));
    ASSERT_TRUE(reads.isWatching());
    testPrompt().setNextAnswer(false);
    click(browser, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("30 ürünün etiketi basılacak. Devam edilsin mi?")});
    EXPECT_EQ(reads.count(), 0) << "no product read for the question";
    EXPECT_TRUE(sink.jobs.isEmpty());
}

// The question before the labels of the whole list counts the list as filtered, and the labels are of those products.
TEST_F(ProductBrowser, TheLabelQuestionCountsTheFilteredList)
{
    for (int i = 0; i < 5; ++i)
        product(QStringLiteral("Ürün %1").arg(i), QStringLiteral("7250000%1").arg(i))
            .brand(i % 2 ? QStringLiteral("Y") : QStringLiteral("X"))
            .add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    type(browser, "Edit1", QStringLiteral("X"));
    tap(browser, "BitBtn5");
    ASSERT_EQ(names(), (QStringList{QStringLiteral("Ürün 0"), QStringLiteral("Ürün 2"), QStringLiteral("Ürün 4")}));
    grid()->selectAll();
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("3 ürünün etiketi basılacak. Devam edilsin mi?")});
    QStringList printed;
    for (const FakePrinterSink::Job& job : sink.jobs) {
        for (const ReportPage& page : job.document.pages) {
            for (const PlacedObject& object : page.objects) {
                if (object.object.type == ReportObject::Type::Barcode)
                    printed << object.text;
            }
        }
    }
    EXPECT_EQ(printed,
              (QStringList{QStringLiteral("72500000"), QStringLiteral("72500002"), QStringLiteral("72500004")}));
}

// The labels of the whole list carry only the columns their template names, and a column counts as named in an
// object's condition too and in any letter case, as the layout reads it.
TEST_F(ProductBrowser, LabelRowsKeepTheColumnsNamedInConditionsAndInAnyLetterCase)
{
    product(QStringLiteral("Lokum"), QStringLiteral("72600001")).brand(QStringLiteral("HACI")).add();
    product(QStringLiteral("Zeytin"), QStringLiteral("72600002")).model(QStringLiteral("Sele")).add();
    ReportTemplate label = barcodeLabelReport();
    ReportBand& band = label.bands.first();
    ASSERT_EQ(band.kind, ReportBand::Kind::MasterData);
    ReportObject branded = reportText({32, 24, 22, 3.5}, QStringLiteral("FİRMALI"));
    branded.visibleIf = QStringLiteral("frxDBDatasetURUNLER.\"marka\"");
    band.objects.append(branded);
    band.objects.append(reportText({54, 24, 18, 3.5}, QStringLiteral("[FRXDBDATASETURUNLER.\"MODEL\"]")));
    for (ReportObject& object : band.objects)
        object.text.replace(QStringLiteral("\"UrunAdi\""), QStringLiteral("\"urunadi\""));
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("harfler.sablon"), label, nullptr));
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    choose(browser, "ComboBarkod", QStringLiteral("harfler.sablon"));
    grid()->selectAll();
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("2 ürünün etiketi basılacak. Devam edilsin mi?")});
    ASSERT_EQ(sink.jobs.size(), 2);
    const QStringList lokum = sink.jobs.at(0).document.pages.value(0).texts();
    const QStringList zeytin = sink.jobs.at(1).document.pages.value(0).texts();
    EXPECT_TRUE(lokum.contains(QStringLiteral("Lokum"))) << lokum.join(u'|').toStdString();
    EXPECT_TRUE(lokum.contains(QStringLiteral("FİRMALI"))) << lokum.join(u'|').toStdString();
    EXPECT_TRUE(zeytin.contains(QStringLiteral("Zeytin"))) << zeytin.join(u'|').toStdString();
    EXPECT_TRUE(zeytin.contains(QStringLiteral("Sele"))) << zeytin.join(u'|').toStdString();
    EXPECT_FALSE(zeytin.contains(QStringLiteral("FİRMALI"))) << zeytin.join(u'|').toStdString();
    QFile::remove(QStringLiteral("harfler.sablon"));
}

// Labels for many products take a while to lay out and to print (one job per label): each shows its progress, and
// "İptal" there says nothing and sends no further label.
TEST_F(ProductBrowser, LongLabelRunShowsItsProgressAndItsCancelStopsIt)
{
    for (int i = 0; i < 4; ++i)
        product(QStringLiteral("Lokum %1").arg(i), QStringLiteral("7200000%1").arg(i)).add();
    FakePrinterSink sink({QStringLiteral("Etiket Yazıcısı")});
    SettingsStore().setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    open();
    struct Case
    {
        int work;
        QString progress;
        qsizetype jobs; // sent before "İptal"
    };
    for (const Case& c : {Case{1, QStringLiteral("Rapor hazırlanıyor...\nSayfa 1"), 0},
                          Case{2, QStringLiteral("Yazdırılıyor...\nSayfa 1 / 4"), 2}}) {
        SCOPED_TRACE(c.work);
        sink.jobs.clear();
        CancelFromTheProgress user(c.work);
        grid()->selectAll();
        testPrompt().setNextAnswer(true); // the number of labels, asked first
        click(browser, "BitBtn2");
        EXPECT_EQ(user.lastPage, 2);
        EXPECT_EQ(user.label, c.progress);
        EXPECT_EQ(user.labelAfter, QStringLiteral("Durduruluyor…")); // at the press
        EXPECT_EQ(shownReportProgress(), nullptr);
        EXPECT_EQ(sink.jobs.size(), c.jobs);
    }
    for (const ScriptedPrompt::Shown& shown : testPrompt().shown())
        EXPECT_EQ(shown.kind, ScriptedPrompt::Kind::Question) << shown.text.toStdString();

    sink.jobs.clear();
    testPrompt().setNextAnswer(true);
    click(browser, "BitBtn2");
    EXPECT_EQ(sink.jobs.size(), 4);
}
