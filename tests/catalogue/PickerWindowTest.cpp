/*
 * Tests the product and customer picker windows, each opened over a plain sale-screen widget.
 * Opening a picker disables that widget. Double-clicking a row emits the chosen signal, closes the
 * picker and enables the widget again. Each window is held through a QPointer, so once its
 * deferred delete is flushed the pointer reads null, and the test checks for that. The fixture
 * fixes the screen geometry before every test, and TearDown deletes whichever picker is still
 * open.
 */
#include "CatalogueFixture.h"
#include "ListGridChecks.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include "catalogue/UnitCARI_LISTESI.h"
#include "catalogue/UnitURUN_LISTESI.h"
#include "catalogue/logic/PickerModels.h"
#include "data/CustomerStore.h"
#include "platform/ScreenMetrics.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

using namespace karven;
using namespace karven::test;

namespace {

class PickerWindows : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Fixes the screen at 1366x768, so column widths and fonts do not depend on the machine
        // running the tests.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        saleScreen.show();
    }

    void TearDown() override
    {
        // Deleting a null QPointer does nothing, so windows the test already closed and flushed
        // are skipped here.
        delete productList;
        delete customerList;
        flushDeletes();
    }

    // Reads only the rows the model has fetched so far, because rowCount does not trigger
    // fetchMore.
    QStringList column(QTableView* grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }

    // The debt 1234.5 is what the customer grid later shows as "1.234,50". The test reads
    // MusteriNo after insert and compares it with the number the window hands over.
    qint64 addCustomer(const QString& name)
    {
        Customer c;
        c.AdiSoyadi = name;
        c.ToplamBorc = Currency::fromDecimalText(QStringLiteral("1234.5"));
        EXPECT_TRUE(CustomerStore(db()).insert(c));
        return c.MusteriNo;
    }

    QWidget saleScreen;
    QPointer<TFormURUN_LISTESI> productList;
    QPointer<TFormCARI_LISTESI> customerList;
};

} // namespace

TEST_F(PickerWindows, ProductListInSaleModeSearchesAndHandsTheProductOver)
{
    addProduct(QStringLiteral("Zeytin"), QStringLiteral("8690001"), "1234.5");
    const Product sugar = addProduct(QStringLiteral("ŞEKER 1 kg"), QStringLiteral("8690002"));
    addProduct(QStringLiteral("Çay"), QStringLiteral("8690003"));
    addProduct(QStringLiteral("5'li Kalem"), QStringLiteral("8690004"));
    productList = TFormURUN_LISTESI::open(db(), TFormURUN_LISTESI::Mode::Sale, &saleScreen);
    EXPECT_TRUE(productList->URUNSATIS());
    EXPECT_FALSE(saleScreen.isEnabled());
    auto* grid = part<QTableView>(productList, "DBGrid1");
    EXPECT_EQ(column(grid, 1), (QStringList{QStringLiteral("5'li Kalem"), QStringLiteral("Çay"),
                                            QStringLiteral("ŞEKER 1 kg"), QStringLiteral("Zeytin")}));
    // Zeytin, priced 1234.5, sorts last, and its price shows with a dot for thousands and a comma
    // for decimals.
    EXPECT_EQ(column(grid, 4).last(), QStringLiteral("1.234,50"));
    EXPECT_EQ(column(grid, 2).first(), QStringLiteral("5"));
    EXPECT_EQ(grid->horizontalHeader()->font().pointSize(), 11);
    EXPECT_TRUE(grid->editTriggers() == QAbstractItemView::NoEditTriggers);

    // A search text with an apostrophe still matches, leaving only "5'li Kalem".
    type(productList, "urunAdi", QStringLiteral("5'l"));
    EXPECT_EQ(column(grid, 1), QStringList{QStringLiteral("5'li Kalem")});
    type(productList, "urunAdi", QStringLiteral("yok"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    qint64 handed = 0;
    QObject::connect(productList, &TFormURUN_LISTESI::productChosen, [&](qint64 urunNo) { handed = urunNo; });
    // On an empty grid, (10,10) hits no row, so nothing is emitted and the window stays open.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(handed, 0) << "an empty list hands nothing over";
    EXPECT_TRUE(productList->isVisible());

    // Label15 empties the search box and brings back all four rows.
    clickLabel(productList, "Label15");
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_TRUE(part<QLineEdit>(productList, "urunAdi")->text().isEmpty());

    // Lowercase "şek" finds "ŞEKER 1 kg", so the search ignores case across Turkish letters.
    type(productList, "urunAdi", QStringLiteral("şek"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    doubleClickRow(grid, 0);
    // The window is deleted later, not at once, so the pending deletes must run before the
    // QPointer reads null.
    flushDeletes();
    EXPECT_EQ(handed, sugar.UrunNo);
    EXPECT_EQ(productList, nullptr);
    EXPECT_TRUE(saleScreen.isEnabled());
}

// "BUTONA ÜRÜN EKLE": a 32-letter barcode among the rows fetched last shows whole, at the names' cost; the sale
// price stays in view and whole, at both screen sizes.
TEST_F(PickerWindows, ProductListShowsALongBarcodeWholeBesideWholePrices)
{
    seedShopForListGrids(db(), 300);
    for (const int width : {1366, 1024}) {
        const std::string size = std::to_string(width);
        ScreenMetrics::setForTesting({QRect(0, 0, width, 768)});
        productList = TFormURUN_LISTESI::open(db(), TFormURUN_LISTESI::Mode::Button, &saleScreen);
        auto* grid = part<QTableView>(productList, "DBGrid1");
        QAbstractItemModel* model = grid->model();
        // Fewer than 300 rows at first shows the model loads in batches, so the longest barcode is
        // not yet among the rows.
        ASSERT_LT(model->rowCount(), 300) << size;
        while (model->canFetchMore({}))
            model->fetchMore({}); // as the grid does when scrolled down
        const int last = model->rowCount() - 1;
        ASSERT_EQ(model->index(last, 0).data().toString(), longestBarcode) << size;
        grid->scrollTo(model->index(last, 0));
        QApplication::processEvents(); // the grid keeps its columns in view once the scrollbar shows
        ASSERT_TRUE(grid->verticalScrollBar()->isVisible()) << size;
        expectTextWhole(grid, model->index(last, 0), size + " barcode");
        // If rows follow name order, the last three are products 297, 298 and 299. Their sale
        // prices are figures[(i+1)%3], which gives indices 1, 2 and 0: 45750, 9.99 and 1249999, so
        // every figure is checked, the widest included.
        for (int row = last - 2; row <= last; ++row)
            expectFigureWhole(grid, model->index(row, 4), size + " price");
        // Closing and flushing before the next width makes the loop open a fresh window laid out
        // for the new screen.
        productList->close();
        flushDeletes();
    }
}

TEST_F(PickerWindows, ProductListClosedWithKapatEnablesTheOpener)
{
    productList = TFormURUN_LISTESI::open(db(), TFormURUN_LISTESI::Mode::Sale, &saleScreen);
    EXPECT_FALSE(saleScreen.isEnabled());
    clickLabel(productList, "Label8");
    flushDeletes();
    EXPECT_EQ(productList, nullptr);
    EXPECT_TRUE(saleScreen.isEnabled());
}

TEST_F(PickerWindows, WheelMovesTheCurrentRowByTheSystemSetting)
{
    for (int i = 0; i < 10; ++i)
        addProduct(QStringLiteral("Ürün %1").arg(i), QStringLiteral("86900%1").arg(i + 10));
    productList = TFormURUN_LISTESI::open(db(), TFormURUN_LISTESI::Mode::Sale, &saleScreen);
    auto* grid = part<QTableView>(productList, "DBGrid1");
    ASSERT_EQ(grid->currentIndex().row(), 0);
    // An angle delta of -120 is one notch toward the user, in Qt's units of 1/8 degree.
    QWheelEvent towardsUser(QPointF(20, 20), grid->viewport()->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &towardsUser);
    // With a setting of 3 lines, the current row moves from 0 to 3. The ten products keep that row
    // within the list.
    EXPECT_EQ(grid->currentIndex().row(), QApplication::wheelScrollLines());
}

TEST_F(PickerWindows, CustomerListOrdersSearchesAndHandsTheCustomerOver)
{
    addCustomer(QStringLiteral("Zeki Müren"));
    const qint64 ahmet = addCustomer(QStringLiteral("Ahmet Şahin"));
    addCustomer(QStringLiteral("İlknur Çelik"));
    customerList = TFormCARI_LISTESI::open(db(), &saleScreen);
    EXPECT_FALSE(saleScreen.isEnabled());
    auto* grid = part<QTableView>(customerList, "DBGrid1");
    EXPECT_EQ(column(grid, 1), (QStringList{QStringLiteral("Ahmet Şahin"), QStringLiteral("İlknur Çelik"),
                                            QStringLiteral("Zeki Müren")}));
    EXPECT_EQ(column(grid, 4).first(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(grid->editTriggers() == QAbstractItemView::NoEditTriggers);

    clickLabel(customerList, "Label15");
    // İlknur was added last, so she comes first once TEMİZLE switches the grid to newest first.
    EXPECT_EQ(column(grid, 1).first(), QStringLiteral("İlknur Çelik")) << "newest first after TEMİZLE";

    // Uppercase "ŞAH" matches "Ahmet Şahin", the only match among the three customers.
    type(customerList, "Edit1", QStringLiteral("ŞAH"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    qint64 handedNo = 0;
    QString handedName;
    QObject::connect(customerList, &TFormCARI_LISTESI::customerChosen, [&](qint64 no, const QString& name) {
        handedNo = no;
        handedName = name;
        // Checked inside the slot, so the sale screen must already be enabled at the moment the
        // signal is emitted.
        EXPECT_TRUE(saleScreen.isEnabled()) << "the sale screen is enabled before it takes the customer";
    });
    doubleClickRow(grid, 0);
    flushDeletes();
    EXPECT_EQ(handedNo, ahmet);
    EXPECT_EQ(handedName, QStringLiteral("Ahmet Şahin"));
    EXPECT_EQ(customerList, nullptr);
    EXPECT_TRUE(saleScreen.isEnabled());
}
