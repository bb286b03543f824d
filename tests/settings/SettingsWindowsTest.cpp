// The page-title and colour settings and the about window, opened through their real openers: the sale
// screen's page selector menu and the main window's "KARVEN" tile.
#include "../shell/ProgramDatabase.h"

#include "data/SettingsRowStore.h"
#include "platform/ColourText.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "quicksale/QuickSaleSelectorButton.h"
#include "sale/UnitUrunSatis.h"
#include "settings/ColourPicker.h"
#include "settings/UnitAyarlar.h"
#include "settings/UnitHakkinda.h"
#include "shell/Mdiunit.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/ShopSeed.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QUrl>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Records the links the desktop was asked to open instead of starting a browser.
class LinkRecorder : public QObject
{
    Q_OBJECT
public:
    LinkRecorder()
    {
        // Routes every `QDesktopServices::openUrl` call for http and https to the `openUrl` slot
        // by name, so no browser starts and the tests can read the order of `opened`.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    }
    ~LinkRecorder() override
    {
        // The handlers are removed when the recorder goes, so later tests are not routed to an
        // object that no longer exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QStringList opened;

public slots:
    void openUrl(const QUrl& url) { opened << url.toString(); }
};

class SettingsWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from a missing settings file, so the pickers and titles come from the
        // database seed rather than from an earlier run.
        QFile::remove(SettingsStore().filePath());
        // A fixed 1366 × 768 screen keeps window sizes the same on every machine.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        // Relative paths now resolve inside the test database's folder.
        QDir::setCurrent(db.folder());
        main = std::make_unique<TMdiForm>(session);
        main->show();
    }

    void TearDown() override
    {
        // The sale screen was attached to the main window in `saleScreen`, so it is destroyed
        // first.
        screen.reset();
        main.reset();
        flushDeletes();
    }

    TFormUrunSatis& saleScreen()
    {
        // The screen is owned by the fixture, so `TearDown` can order its destruction; calling
        // this twice replaces the earlier screen.
        screen = std::make_unique<TFormUrunSatis>(Database::connection(), session);
        main->attachSaleScreen(*screen);
        screen->showMaximized();
        return *screen;
    }

    // The page selector's popup item "PLU ADI-RENGİ DEĞİŞTİR".
    TFormAyarlar* openPageSettings()
    {
        // Needs `saleScreen()` to have run first, since the action is looked up on `screen`. The
        // window is then found as a top level, and the `qobject_cast` gives null if it is missing
        // or of another type.
        auto* item = screen->findChild<QAction*>(QStringLiteral("R3"));
        EXPECT_NE(item, nullptr);
        item->trigger();
        return qobject_cast<TFormAyarlar*>(topLevel("FormAyarlar"));
    }

    static QColor pickIn(ColourPicker* picker, int swatch)
    {
        // Clicks the centre of the swatch and returns that swatch's colour, so the caller can
        // compare the stored value without knowing which colour index 30 or 44 holds.
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->swatchRect(swatch).center());
        return picker->swatches().at(swatch);
    }

    // Reads the row straight from the database, so the checks see what was saved rather than what
    // the window shows.
    QuickSalePageSettings stored() const { return *SettingsRowStore(Database::connection()).pageSettings(); }

    ProgramDatabase db;
    Session session;
    std::unique_ptr<TMdiForm> main;
    std::unique_ptr<TFormUrunSatis> screen;
};

} // namespace

TEST_F(SettingsWindowsTest, PageTitlesAreStoredAndRelabelTheSelectorWithoutTouchingTheColourUnlessPicked)
{
    TFormUrunSatis& till = saleScreen();
    TFormAyarlar* window = openPageSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(till.isEnabled());
    // The window opens on its second tab, the one holding the page titles and their colour.
    EXPECT_EQ(part<QTabWidget>(window, "sPageControl1")->currentIndex(), 1);
    EXPECT_EQ(part<QLineEdit>(window, "sEdit1")->text(), QStringLiteral("GENEL"));
    EXPECT_EQ(part<QLineEdit>(window, "sEdit14")->text(), QStringLiteral("PULU 14"));
    // The pickers start at the colours in force.
    EXPECT_EQ(part<ColourPicker>(window, "HexaColorPicker1")->selectedColour(), QColor(Qt::red));
    EXPECT_EQ(part<ColourPicker>(window, "HexaColorPicker77")->selectedColour(), QColor(0x21, 0x6F, 0xC5));

    type(window, "sEdit1", QStringLiteral("İÇECEK"));
    type(window, "sEdit8", QStringLiteral("ŞARKÜTERİ"));
    // An emptied box is saved as an empty title; it does not fall back to its default
    // (`titles[13]` below).
    part<QLineEdit>(window, "sEdit14")->clear();
    click(window, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{"İşleminiz Başarıyla Kaydedildi."});
    QuickSalePageSettings row = stored();
    EXPECT_EQ(row.titles.at(0), QStringLiteral("İÇECEK"));
    EXPECT_EQ(row.titles.at(7), QStringLiteral("ŞARKÜTERİ"));
    EXPECT_EQ(row.titles.at(13), QString());
    // Boxes left alone keep their seeded text: `sEdit2` still holds "PULU 2".
    EXPECT_EQ(row.titles.at(1), QStringLiteral("PULU 2"));
    EXPECT_EQ(row.PLURENK, QStringLiteral("clRed")); // not picked: kept as written
    QuickSaleGrid* grid = till.quickSaleGrid();
    // The open sale screen's selector buttons take the new titles at once, and the emptied title
    // leaves a blank caption.
    EXPECT_EQ(part<QuickSaleSelectorButton>(grid, "sSpeedButton42")->caption(), QStringLiteral("İÇECEK"));
    EXPECT_EQ(part<QuickSaleSelectorButton>(grid, "sSpeedButton55")->caption(), QStringLiteral("ŞARKÜTERİ"));
    EXPECT_EQ(part<QuickSaleSelectorButton>(grid, "sSpeedButton49")->caption(), QString());
    EXPECT_EQ(grid->selectorColour(), QColor(Qt::red));

    testPrompt().clear();
    // A second save after a pick writes the colour and spreads it to the grid, and the success
    // prompt from the first save has been cleared so only new messages would count.
    const QColor picked = pickIn(part<ColourPicker>(window, "HexaColorPicker1"), 30);
    click(window, "BitBtn2");
    row = stored();
    EXPECT_EQ(toQColor(*readColourText(row.PLURENK)), picked);
    EXPECT_EQ(grid->selectorColour(), picked);
    // Every one of these four panels of the grid is repainted with the picked colour, not only the
    // selector.
    for (const char* panel : {"sPanel1", "sPanel8", "sPanel13", "sPanel20"})
        EXPECT_EQ(part(grid, panel)->palette().color(QPalette::Window), picked) << panel;

    // Closing the window gives control back to the till, which was disabled while the window was
    // open.
    click(window, "BitBtn34");
    flushDeletes();
    EXPECT_TRUE(till.isEnabled());
}

// A title too long for its column is refused with the box it is in named, and no title is written.
TEST_F(SettingsWindowsTest, ATooLongPageTitleIsRefusedNamingItsBox)
{
    saleScreen();
    TFormAyarlar* window = openPageSettings();
    ASSERT_NE(window, nullptr);
    type(window, "sEdit2", QStringLiteral("MEYVE"));
    // 256 characters is one over the limit, while `sEdit2` also holds a valid change.
    part<QLineEdit>(window, "sEdit11")->setText(QString(256, u'A'));
    click(window, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("11. PLU başlığı en fazla 255 karakter olabilir.")});
    const QuickSalePageSettings row = stored();
    // The save is all or nothing: the valid "MEYVE" in box 2 is not written either.
    EXPECT_EQ(row.titles.at(1), QStringLiteral("PULU 2"));
    EXPECT_EQ(row.titles.at(10), QStringLiteral("PULU 11"));

    testPrompt().clear();
    // 255 characters is exactly the limit and is accepted.
    part<QLineEdit>(window, "sEdit11")->setText(QString(255, u'A'));
    click(window, "BitBtn2");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("İşleminiz Başarıyla Kaydedildi.")});
    EXPECT_EQ(stored().titles.at(10).size(), 255);
    click(window, "BitBtn34");
    flushDeletes();
}

TEST_F(SettingsWindowsTest, TheDefaultButtonColourLeavesButtonsWithAColourOfTheirOwn)
{
    ShopSeed seed(Database::connection());
    // Çay has no colour of its own, so its button takes the default button colour.
    seed.product(QStringLiteral("Çay")).barcode(QStringLiteral("1")).price(Currency::fromRaw(10000)).button("2").add();
    seed.product(QStringLiteral("Kola"))
        .barcode(QStringLiteral("2"))
        .price(Currency::fromRaw(10000))
        .button("3")
        .colour(QStringLiteral("clLime"))
        .add();
    TFormUrunSatis& till = saleScreen();
    TFormAyarlar* window = openPageSettings();
    ASSERT_NE(window, nullptr);
    // The first tab holds the default button colour and its own save button, `BitBtn3`.
    part<QTabWidget>(window, "sPageControl1")->setCurrentIndex(0);

    // Saved without a pick: nothing changes, nothing is said.
    click(window, "BitBtn3");
    // Saving with no pick leaves the stored text as seeded and, unlike the title save, shows no
    // message.
    EXPECT_EQ(stored().PULUHIZLITUSLAR, QStringLiteral("$00C56F21"));
    EXPECT_TRUE(testPrompt().texts().isEmpty());

    const QColor picked = pickIn(part<ColourPicker>(window, "HexaColorPicker77"), 44);
    click(window, "BitBtn3");
    EXPECT_EQ(toQColor(*readColourText(stored().PULUHIZLITUSLAR)), picked);
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    QuickSaleGrid* grid = till.quickSaleGrid();
    // Button 2 (Çay) and button 449, which has no product, take the picked colour, while Kola's
    // own clLime is kept.
    EXPECT_EQ(grid->button(2)->colour(), picked);
    EXPECT_EQ(grid->button(3)->colour(), QColor(Qt::green)); // clLime, its own
    EXPECT_EQ(grid->button(449)->colour(), picked);
    // The page-selector colour is a separate field and stays as it was.
    EXPECT_EQ(stored().PLURENK, QStringLiteral("clRed"));
    window->close();
}

TEST_F(SettingsWindowsTest, AboutTilesOpenOnlyWebLinksAndTheWindowKeepsTheMainWindowDisabled)
{
    // Row 1 gets two web links and one program path, so the tiles can be checked for which targets
    // they open.
    ProgramDatabase::exec(QStringLiteral("UPDATE PLUBASLIKTUSLARI SET ANYDESK_KONUM = ?, WHATSAPP_ILETISIM = ?, "
                                         "GOOGLE_DEGERLENDIR = ? WHERE no = 1"),
                          {QStringLiteral("C:\\Program Files\\AnyDesk\\AnyDesk.exe"),
                           QStringLiteral("https://wa.me/905551112233"),
                           QStringLiteral("https://g.page/dukkan/review")});
    LinkRecorder links;
    tap(main.get(), "sSpeedButton10"); // the "KARVEN" tile
    QWidget* window = topLevel("FormHakkinda");
    ASSERT_NE(window, nullptr);
    // The about window disables the main window while it is open.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KARVEN"));

    // The picture, the caption and the panel's border open the same link.
    tap(window, "Image2");
    click(window, "sSpeedButton1");
    QWidget* panel = part(window, "sPanel1");
    // A click two pixels in from the panel's bottom-left corner lands on its border rather than on
    // a child, and it still opens the link.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, panel->height() - 2));
    tap(window, "Image3");
    EXPECT_EQ(links.opened, QStringList({"https://wa.me/905551112233", "https://wa.me/905551112233",
                                         "https://wa.me/905551112233", "https://g.page/dukkan/review"}));
    EXPECT_TRUE(testPrompt().texts().isEmpty());

    // A program's path is not started: told instead.
    tap(window, "Image1");
    // The program path adds nothing to `opened`: the count stays at the four web links above.
    EXPECT_EQ(links.opened.size(), 4);
    ASSERT_EQ(testPrompt().texts().size(), 1);
    EXPECT_TRUE(testPrompt().texts().at(0).startsWith(QStringLiteral("Yalnızca http")));

    // Closing with OK re-enables the main window; the second half shows the title-bar close does
    // the same.
    click(window, "OKButton");
    flushDeletes();
    EXPECT_TRUE(main->isEnabled());

    // The window's own close button does the same.
    tap(main.get(), "sSpeedButton10");
    window = topLevel("FormHakkinda");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(main->isEnabled());
    window->close();
    flushDeletes();
    EXPECT_TRUE(main->isEnabled());
}

#include "SettingsWindowsTest.moc"
