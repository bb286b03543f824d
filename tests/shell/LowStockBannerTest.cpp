/*
 * Tests the main window's low-stock banner (the label Panel1), its close picture Image3, the
 * blinking Timer2, and the printed list that a click on the banner previews. SetUp clears the
 * settings file and fixes the screen size. It renames producer 1 so the report header can be
 * recognised, shows the form, and finds both labels. Products are seeded with money in whole
 * units. refreshLowStockBanner reports whether there is anything to warn about, and the banner
 * follows that result. Printing goes to a FakePrinterSink, whose job list is read back.
 */
#include "ProgramDatabase.h"

#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "report/ui/ReportPreview.h"
#include "shell/Mdiunit.h"
#include "support/FakePrinterSink.h"
#include "support/ReportProgressDriver.h"
#include "support/db/ShopSeed.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// The barcode is built from the name, so every seeded product has a distinct one.
void addProduct(const QString& name, const QString& group, qint64 limit, qint64 stock, qint64 purchase, qint64 sale)
{
    ShopSeed(Database::connection())
        .product(name)
        .group(group)
        .barcode(QStringLiteral("B-") + name)
        .limit(Currency::fromUnits(limit))
        .stock(Currency::fromUnits(stock))
        .purchasePrice(Currency::fromUnits(purchase))
        .price(Currency::fromUnits(sale))
        .add();
}

// Clicks the banner; the preview that opens prints once and is closed. Returns what was printed.
ReportDocument clickBannerAndPrint(QLabel* banner, FakePrinterSink& sink)
{
    // Armed before the click so that it acts on the preview the click opens: it presses print,
    // then close.
    const WhenPreviewShows preview([](ReportPreview* shown) {
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("yazdirButton")), Qt::LeftButton);
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("kapatButton")), Qt::LeftButton);
    });
    // Counting jobs first lets the check below require exactly one new print, whatever was printed
    // before.
    const qsizetype before = sink.jobs.size();
    QTest::mouseClick(banner, Qt::LeftButton);
    EXPECT_TRUE(preview.shown());
    EXPECT_EQ(sink.jobs.size(), before + 1);
    // An empty document when nothing was printed keeps the caller's reads from failing on an empty
    // job list.
    return sink.jobs.isEmpty() ? ReportDocument() : sink.jobs.last().document;
}

QStringList texts(const ReportDocument& document)
{
    QStringList all;
    for (const ReportPage& page : document.pages)
        all += page.texts();
    return all;
}

// The figures printed after each "…Tutarı :" label, in page order.
QStringList sums(const QStringList& all)
{
    QStringList found;
    // Stops one short of the end because each label needs a following entry; for {"Alış Tutarı :",
    // "12,00"} it yields {"12,00"}, and a label in last place is skipped.
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        if (all.at(i).endsWith(QStringLiteral("Tutarı :")))
            found << all.at(i + 1);
    }
    return found;
}

class LowStockBannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(SettingsStore().filePath());
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        // A name with Turkish dotted and cedilla letters, so the test can find it as printed in
        // the report's header.
        ProgramDatabase::exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = 'ŞAHİN MARKET' WHERE UreticiNo = 1"));
        form.show();
        banner = form.findChild<QLabel*>(QStringLiteral("Panel1"));
        closePicture = form.findChild<QLabel*>(QStringLiteral("Image3"));
        ASSERT_NE(banner, nullptr);
        ASSERT_NE(closePicture, nullptr);
    }

    ProgramDatabase db;
    Session session;
    TMdiForm form{session};
    QLabel* banner = nullptr;
    QLabel* closePicture = nullptr;
};

} // namespace

TEST_F(LowStockBannerTest, ShowsBlinksAndHidesWithTheList)
{
    EXPECT_FALSE(banner->isVisible());
    // With no products nothing is low, so the refresh reports false and the banner stays hidden.
    EXPECT_FALSE(form.refreshLowStockBanner());
    EXPECT_FALSE(banner->isVisible());

    // Limit 5 with stock 5: a product exactly at its limit already counts as low.
    addProduct(QStringLiteral("Rize"), QStringLiteral("Çay"), 5, 5, 10, 15);
    EXPECT_TRUE(form.refreshLowStockBanner());
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), QStringLiteral("DİKKAT!  Tükenmekte olan ürünleriniz bulunmakta."));
    EXPECT_EQ(banner->toolTip(), QStringLiteral("Göz atmak için tıklayın!"));
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("Timer2"))->isActive());

    // Each tick swaps the banner's background and text colours.
    const QColor background = banner->palette().color(QPalette::Window);
    const QColor text = banner->palette().color(QPalette::WindowText);
    EXPECT_EQ(text, QColor(81, 168, 255));
    // Calls the tick handler directly instead of waiting for the timer to fire.
    form.Timer2Timer();
    EXPECT_EQ(banner->palette().color(QPalette::Window), text);
    EXPECT_EQ(banner->palette().color(QPalette::WindowText), background);

    // The close picture hides the banner; the banner comes back with it at the next warning.
    QTest::mouseClick(closePicture, Qt::LeftButton);
    EXPECT_FALSE(banner->isVisible());
    // The next refresh brings back the banner and its close picture together.
    EXPECT_TRUE(form.refreshLowStockBanner());
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(closePicture->isVisible());

    // Raises every product's stock well above its limit of 5, so the list is empty and the banner
    // hides.
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 500000"));
    EXPECT_FALSE(form.refreshLowStockBanner());
    EXPECT_FALSE(banner->isVisible());
}

// A main window kept disabled (a cashier's, or one under a dialog-like window) takes no touch on its banner either.
TEST_F(LowStockBannerTest, ADisabledMainWindowsBannerTakesNoTouch)
{
    addProduct(QStringLiteral("Rize"), QStringLiteral("Çay"), 5, 5, 10, 15);
    ASSERT_TRUE(form.refreshLowStockBanner());
    // With the form disabled, the click on the close picture must not hide the banner.
    form.setEnabled(false);
    QTest::mouseClick(closePicture, Qt::LeftButton);
    EXPECT_TRUE(banner->isVisible());
    form.setEnabled(true);
    QTest::mouseClick(closePicture, Qt::LeftButton);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(LowStockBannerTest, ClickingTheBannerPreviewsTheListByGroupWithItsSums)
{
    FakePrinterSink sink;
    addProduct(QStringLiteral("Toz"), QStringLiteral("Şeker"), 5, 2, 10, 12);
    addProduct(QStringLiteral("Rize"), QStringLiteral("Çay"), 5, 1, 20, 30);
    addProduct(QStringLiteral("Tuzlu"), QStringLiteral("Cips"), 3, 3, 4, 6);
    addProduct(QStringLiteral("Küp"), QStringLiteral("Şeker"), 5, 4, 5, 8);
    addProduct(QStringLiteral("Bol"), QStringLiteral("Çay"), 5, 90, 1, 1); // plenty left
    ASSERT_TRUE(form.refreshLowStockBanner());

    const QStringList first = texts(clickBannerAndPrint(banner, sink));
    EXPECT_TRUE(first.contains(QStringLiteral("ŞAHİN MARKET")));
    // The groups print in Turkish order, so Çay comes between Cips and Şeker.
    EXPECT_EQ(first.filter(QStringLiteral("GRUP ADI")),
              (QStringList{QStringLiteral("  GRUP ADI : Cips"), QStringLiteral("  GRUP ADI : Çay"),
                           QStringLiteral("  GRUP ADI : Şeker")}));
    EXPECT_FALSE(first.contains(QStringLiteral("Bol")));
    // Cips 3 × 4 / 3 × 6; Çay 1 × 20 / 1 × 30; Şeker 2 × 10 + 4 × 5 / 2 × 12 + 4 × 8; then the whole list.
    EXPECT_EQ(sums(first), (QStringList{"12,00", "18,00", "20,00", "30,00", "40,00", "56,00", "72,00", "104,00"}));
    EXPECT_TRUE(form.lowStockList().isEmpty()); // emptied once shown
    EXPECT_TRUE(banner->isVisible());           // the banner stays

    // The next click reads the products again.
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 90000 WHERE UrunAdi = 'Toz'"));
    const QStringList second = texts(clickBannerAndPrint(banner, sink));
    EXPECT_FALSE(second.contains(QStringLiteral("Toz")));
    EXPECT_TRUE(second.contains(QStringLiteral("Küp")));
}
