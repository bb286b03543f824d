// The sale screen as built: geometry on the real widgets, the buttons from the catalogue, the scale.
#include "SaleScreenFixture.h"

#include "platform/TurkishText.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "quicksale/QuickSaleSelectorButton.h"
#include "quicksale/logic/QuickSaleLayout.h"
#include "sale/SaleNoticeBar.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ProductNameList.h"
#include "sale/logic/SaleScreenLayout.h"
#include "support/FakeScale.h"
#include "support/Hang.h"
#include "support/db/StatementCounter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

// Bounds of a widget in the window's coordinates.
QRect inWindow(const QWidget* widget, const QWidget* window)
{
    // mapTo adds up the offsets of every parent between the widget and the window, so a control
    // nested in panels is compared by where it really stands, while the size is taken unchanged
    // from the widget.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Height in pixels of the rows of a picture that hold text: pixels far from the picture's commonest colour.
int inkHeight(const QImage& picture)
{
    // Every pixel's colour is counted, so that the most frequent colour can be taken as the
    // background.
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    // An absent colour has a count of 0 in counts.value, so the first counted colour replaces the
    // start value. On a tie, the strict comparison keeps whichever colour the hash yielded first.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        background = it.value() > counts.value(background) ? it.key() : background;
    // A pixel is ink when its red, green and blue differences from the background add up to more
    // than 90. For example, text at (100,100,100) on (240,240,240) differs by 420 and counts,
    // while an edge pixel at (210,210,210) differs by exactly 90 and does not.
    const auto far = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
                   std::abs(qBlue(c) - qBlue(background)) >
               90;
    };
    // -1 marks that no ink row has been met yet. top keeps the first ink row and bottom follows
    // the latest.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // One ink pixel is enough to mark its row, so the break skips the rest of that row.
            if (far(picture.pixel(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    // Rows between the first and last ink rows count even when they are blank. Ink on rows 3 and
    // 12 gives 10; a picture with no ink gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

// child finds the widget by object name. A failed ASSERT_NE here ends only press, not the calling
// test, which goes on after the failure is recorded.
void karven::test::SaleScreenTest::press(const QString& buttonName) const
{
    QWidget* button = child(buttonName);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Every control the layout names is checked at three screen sizes, and so are the first five cart
// columns with their widths, titles and fonts.
TEST_F(SaleScreenTest, FixedControlsAndCartColumnsStandWhereTheLayoutPutsThem)
{
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(1024, 768)}) {
        SCOPED_TRACE(screen.width());
        TFormUrunSatis& window = build(screen);
        const SaleScreenLayout layout = saleScreenLayout(screen);
        for (const NamedRect& control : layout.controls()) {
            QWidget* widget = child(control.name);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(inWindow(widget, &window), control.rect) << control.name.toStdString();
        }
        // The cart columns are compared by index with layout.cartColumns, so column 2 here is the
        // layout's third column.
        auto* grid = child<QTableView>("DBGrid1");
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(grid->columnWidth(column), layout.cartColumns[column].width);
            EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), layout.cartColumns[column].title);
        }
        // The titles take the scaled size, or one a little smaller where "Miktar" is wider than its column.
        const int titlePixels = grid->horizontalHeader()->font().pixelSize();
        // The header font may be the converted scaled size or exactly one pixel less, and no other
        // size.
        EXPECT_LE(titlePixels, fontPointsToPixels(layout.cartTitleFontPoints));
        EXPECT_GE(titlePixels, fontPointsToPixels(layout.cartTitleFontPoints) - 1);
        const QFontMetricsF titles(grid->horizontalHeader()->font());
        // The shrink is checked to be enough: "Miktar" must fit inside column 2 in the header font
        // actually set.
        EXPECT_LE(titles.horizontalAdvance(QStringLiteral("Miktar")), grid->columnWidth(2));
        EXPECT_EQ(grid->font().pixelSize(), fontPointsToPixels(layout.cartCellFontPoints));
    }
    // The values the shop checks on its 1366 × 768 till.
    build(QSize(1366, 768));
    // At 1366 × 768 these fixed pixel values pin the result, whatever saleScreenLayout computes.
    EXPECT_EQ(child("Edit2")->height(), 53);
    EXPECT_EQ(child("BitBtn3")->height(), 56);
    EXPECT_EQ(child("labelToplamTutar")->y(), 59);
    EXPECT_EQ(child("seriNumarasi")->y(), 62);
    // The grid's top edge is at 217 and its bottom edge at 217 + 355 = 572, so "sil", at 575,
    // stands three pixels below it.
    EXPECT_EQ(child("DBGrid1")->geometry(), QRect(child("DBGrid1")->x(), 217, child("DBGrid1")->width(), 355));
    EXPECT_EQ(child("sil")->y(), 575);
}

// The pictures are grabbed from a shown window, so the size of the drawn ink is compared with the
// font each widget reports.
TEST_F(SaleScreenTest, ColumnTitlesAndTheBarcodeAreDrawnInTheirScaledFonts)
{
    // A style sheet on a widget can draw its text in another font than the one the window scaled; what
    // counts is the height of the capitals and digits on the screen.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        TFormUrunSatis& window = show(screen);
        auto* barcode = child<QLineEdit>("seriNumarasi");
        // A barcode of digits only gives ink with no descenders, so its height is the digit
        // height.
        barcode->setText(QStringLiteral("8690000000012"));
        // Out of the box again, as the cashier taps elsewhere: its colours change twice, its font never. The
        // caret, as tall as the line, is gone.
        barcode->clearFocus();
        auto* header = child<QTableView>("DBGrid1")->horizontalHeader();
        // The first header section is grabbed with 2 pixels cut from each side, which keeps edge
        // lines that span the whole height out of the ink measure.
        const QImage titles =
            header->grab(QRect(0, 0, header->sectionSize(0), header->height()).adjusted(2, 2, -2, -2)).toImage();
        // The box is cut 4 pixels at the sides and 3 at the top and bottom, keeping its frame out
        // of the picture.
        const QImage digits = barcode->grab(barcode->rect().adjusted(4, 3, -4, -3)).toImage();
        for (const auto& [picture, font] : {std::pair{titles, header->font()}, std::pair{digits, barcode->font()}}) {
            // Capitals and digits stand about 0.72 of the font's pixel size high.
            const double capital = 0.72 * font.pixelSize();
            // The tolerance is 15% plus one pixel. At pixel size 20 the capital height is 14.4 and
            // the slack is 3.16, so 12 to 17 ink rows pass.
            EXPECT_NEAR(inkHeight(picture), capital, 0.15 * capital + 1);
        }
        // The barcode font may be at most one pixel below what saleScaled gives for 16 at this
        // width.
        EXPECT_GE(barcode->font().pixelSize(), saleScaled(16, screen.width()) - 1);
        // Hidden again so that the next size's show starts from a hidden window.
        window.hide();
    }
}

TEST_F(SaleScreenTest, QuickSaleGridGeometryAndCaptionFonts)
{
    // A null page or an invalid button size in a case skips that check; the slot height and
    // caption points are checked at every size.
    struct Case
    {
        QSize screen;
        int slotHeight;
        QRect page; // in the window
        QSize button;
        int labelPoints;
    };
    // Only 1366 × 768 gives a page rectangle. A default QRect is null and a default QSize is
    // invalid, so the 1024 row checks neither.
    const Case cases[] = {
        {{1366, 768}, 90, {787, 0, 579, 727}, {144, 90}, 12},
        {{1920, 1080}, 125, {}, {203, 129}, 17},
        {{1024, 768}, 90, {}, {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        TFormUrunSatis& window = build(c.screen);
        QWidget* page1 = child("Panel1");
        if (!c.page.isNull()) {
            EXPECT_EQ(inWindow(page1, &window), c.page);
        }
        // The eight selector slots are stacked one pixel apart. At height 90, slot 4 stands at y =
        // 4 × 91 = 364.
        for (int slot = 0; slot < 8; ++slot) {
            const QWidget* panel = child(pageSelectorSlots()[slot].panelName);
            EXPECT_EQ(panel->height(), c.slotHeight);
            EXPECT_EQ(panel->y(), slot * (c.slotHeight + 1));
        }
        // Four buttons spread across the pages are sampled, up to Label449, the last number the
        // grid holds.
        for (int number : {2, 10, 37, 449}) {
            auto* button = child<QuickSaleButton>(QStringLiteral("Label%1").arg(number));
            if (c.button.isValid()) {
                EXPECT_EQ(button->size(), c.button) << number;
            }
            EXPECT_EQ(button->captionPointSize(), c.labelPoints) << number;
        }
    }
    // 1366 × 768: the columns stand at 0, 145, 290 and 435, the rows 91 apart.
    build(QSize(1366, 768));
    // With 144 × 90 buttons and one pixel between them, Label5 at row 2, column 3 stands at (3 ×
    // 145, 2 × 91) = (435, 182). Label449 at row 7 stands at y = 7 × 91 = 637.
    EXPECT_EQ(child("Label10")->pos(), QPoint(0, 0));      // row 0, column 0 of page 1
    EXPECT_EQ(child("Label5")->pos(), QPoint(435, 182));   // row 2, column 3
    EXPECT_EQ(child("Label449")->pos(), QPoint(435, 637)); // row 7, column 3 of page 14
}

TEST_F(SaleScreenTest, EveryButtonShowsItsProductOnceTheScreenIsShown)
{
    // The picture is saved with forward slashes but the product names it with a backslash, so the
    // check on button 5 shows such a relative path is still found.
    QDir(folder()).mkpath(QStringLiteral("RESIMLER"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(QDir(folder()).filePath(QStringLiteral("RESIMLER/5.png"))));
    // Prices are in ten-thousandths: 125000 shows as "12,50" and 50000 as "5,00". The fourth
    // argument is the button number the product lands on.
    addProduct(QStringLiteral("AYRAN"), "1", 125000, "5", QStringLiteral("RESIMLER\\5.png"), QStringLiteral("clLime"));
    addProduct(QStringLiteral("SİMİT"), "2", 50000, "30");
    // ÇAY names a file that does not exist and the colour "mavi", so its button must keep the
    // default colour and have no picture.
    addProduct(QStringLiteral("ÇAY"), "3", 20000, "20", QStringLiteral("RESIMLER\\YOK.png"), QStringLiteral("mavi"));
    // Row 1 of PLUBASLIKTUSLARI gives the default button colour (clGreen), the selector colour
    // (clBlue), page 8's title, and an empty title for page 3.
    exec(QStringLiteral("UPDATE PLUBASLIKTUSLARI SET PULUHIZLITUSLAR = 'clGreen', PLURENK = 'clBlue', "
                        "PLU8 = 'İÇECEK', PLU3 = '' WHERE no = 1"));

    show();
    // Pictures come from a reader in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_screen->quickSaleGrid()->picturesLoading(); }, karven::test::HangMs));
    // clGreen reads as (0,128,0) and clLime, for AYRAN, as (0,255,0).
    const QColor green(0, 128, 0);
    // Every button from 2 to 449 is checked. Those with no product have an empty caption, the
    // default colour and no picture.
    for (int number = 2; number <= 449; ++number) {
        auto* button = child<QuickSaleButton>(QStringLiteral("Label%1").arg(number));
        ASSERT_NE(button, nullptr);
        QString caption;
        QColor colour = green;
        if (number == 5) {
            caption = QStringLiteral("AYRAN\r\n12,50");
            colour = QColor(0, 255, 0);
        } else if (number == 30) {
            caption = QStringLiteral("SİMİT\r\n5,00");
        } else if (number == 20) {
            caption = QStringLiteral("ÇAY\r\n2,00"); // an unreadable colour and a missing picture
        }
        EXPECT_EQ(button->caption(), caption) << number;
        EXPECT_EQ(button->colour(), colour) << number;
        EXPECT_EQ(button->hasPicture(), number == 5) << number;
    }
    EXPECT_EQ(m_screen->quickSaleGrid()->pageTitle(8), QStringLiteral("İÇECEK"));
    EXPECT_EQ(m_screen->quickSaleGrid()->pageTitle(3), QString());
    EXPECT_EQ(m_screen->quickSaleGrid()->selectorColour(), QColor(Qt::blue));
    // A missing picture and an unreadable colour must raise no prompt.
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenTest, TheNameListsFollowTheCatalogueAndTheCustomers)
{
    addProduct(QStringLiteral("EKMEK"), "1", 50000);
    TFormUrunSatis& window = show();
    auto* products = child<QComboBox>("urunAdi");
    // Index 0 of the product box is an empty item, so the first product is at index 1.
    EXPECT_EQ(products->count(), 2); // the empty item first
    EXPECT_EQ(products->itemText(1), QStringLiteral("EKMEK"));

    addProduct(QStringLiteral("AYRAN"), "2", 50000);
    seed().customer(QStringLiteral("ALİ VELİ"));
    // Hiding and showing again reads the lists anew. The wait for the paint matters because the
    // lists are read only after it.
    window.hide();
    window.show();
    waitUntilPainted(&window);
    EXPECT_EQ(products->count(), 3);
    auto* customers = child<QComboBox>("comboMusteriAdi");
    EXPECT_NE(customers->findText(QStringLiteral("ALİ VELİ")), -1);
}

TEST_F(SaleScreenTest, TheNameListsAreReadAfterThePaintOrWhenABoxIsTouchedBefore)
{
    // The first screen is painted without them; whatever reaches a box before that reads them first.
    addProduct(QStringLiteral("EKMEK"), "1", 50000);
    const qint64 ali = seed().customer(QStringLiteral("ALİ VELİ"));
    // Each case is a way of reaching the customer box before the first paint, applied to a newly
    // built screen.
    const struct
    {
        const char* how;
        std::function<void(QComboBox* box)> touch;
    } cases[] = {
        {"focus",
         [](QComboBox* box) {
             // sendEvent delivers the focus event at once, even though the unpainted window may
             // not be active.
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(box->lineEdit(), &in);
         }},
        {"key", [](QComboBox* box) { QTest::keyClick(box->lineEdit(), Qt::Key_A); }},
        {"press",
         [](QComboBox* box) {
             // The press opens the popup; hidePopup closes it again so that nothing stays open
             // into the next case.
             QTest::mousePress(box, Qt::LeftButton);
             QTest::mouseRelease(box, Qt::LeftButton);
             box->hidePopup();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        build();
        m_screen->show(); // not yet painted
        auto* customers = child<QComboBox>("comboMusteriAdi");
        // A count of 0 proves the lists are not read yet, so whatever fills them afterwards comes
        // from the touch.
        ASSERT_EQ(customers->count(), 0);
        c.touch(customers);
        EXPECT_NE(customers->findText(QStringLiteral("ALİ VELİ")), -1);
        // Touching the customer box fills the product box too, with EKMEK after the empty item.
        EXPECT_EQ(child<QComboBox>("urunAdi")->findText(QStringLiteral("EKMEK")), 1);
    }

    // A customer chosen before the lists arrive stays chosen when they do.
    build();
    m_screen->show();
    auto* customers = child<QComboBox>("comboMusteriAdi");
    customers->setEditText(QStringLiteral("ALİ VELİ"));
    // Index -1 names no list item, so the customer can only be matched from the typed text;
    // customerNo must equal ali while the box is still empty.
    emit customers->activated(-1);
    ASSERT_EQ(m_screen->sale().customerNo(), ali);
    ASSERT_EQ(customers->count(), 0);
    // When the lists arrive after the paint, the typed name and the chosen customer number must
    // both survive.
    waitUntilPainted(m_screen.get());
    EXPECT_NE(customers->findText(QStringLiteral("ALİ VELİ")), -1);
    EXPECT_EQ(customers->currentText(), QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(m_screen->sale().customerNo(), ali);
}

TEST_F(SaleScreenTest, TheProductNameListReadsItsNamesAsItScrolls)
{
    // More products than a page; repeated names, one item per product, in Turkish order.
    const QStringList names = {QStringLiteral("ÇAY"), QStringLiteral("cips"), QStringLiteral("Ilık Su"),
                               QStringLiteral("incir"), QStringLiteral("ÇAY")};
    // Inserting all 600 products in one transaction.
    exec(QStringLiteral("BEGIN"));
    // The first five names are bare and the rest get a suffix i % 50. For example, i = 7 and i =
    // 57 both give "Ilık Su 7", which makes repeated names; i = 0 and i = 4 both give a bare
    // "ÇAY".
    for (int i = 0; i < 600; ++i)
        addProduct(names.at(i % names.size()) + (i < 5 ? QString() : QStringLiteral(" %1").arg(i % 50)),
                   QString::number(i), 10000);
    exec(QStringLiteral("COMMIT"));
    show();
    auto* products = child<QComboBox>("urunAdi");
    QAbstractItemModel* model = products->model();
    // The list is read in parts, so at the opening it holds fewer than half the names.
    EXPECT_LT(products->count(), 300) << "not every name is read at the opening";
    // fetchMore on the root index is repeated until canFetchMore reports nothing left.
    while (model->canFetchMore({}))
        model->fetchMore({});
    // 601 is the empty item plus one item per product, with repeated names kept.
    ASSERT_EQ(products->count(), 601);
    EXPECT_EQ(products->itemText(0), QString());
    QStringList listed;
    for (int row = 1; row < products->count(); ++row)
        listed << products->itemText(row);
    QStringList expected;
    for (int i = 0; i < 600; ++i)
        expected << names.at(i % names.size()) + (i < 5 ? QString() : QStringLiteral(" %1").arg(i % 50));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.count(QStringLiteral("ÇAY")), 2);
}

TEST_F(SaleScreenTest, AKeyInTheNameBoxReadsAScreenfulOfNamesWhateverTheCatalogueSize)
{
    // Three times the products one step of the search looks at: every name holds "ç"; one alone, last in the
    // Turkish order, holds "ğ".
    const int count = 3 * ProductNameList::ProductsPerStep;
    exec(QStringLiteral("BEGIN"));
    // Zero padding to five digits makes text order agree with number order, for example i = 7
    // gives "ÇAY 00007". Inserting in reverse checks that the list sorts by name, not by
    // insertion.
    for (int i = count - 1; i >= 0; --i)
        addProduct(QStringLiteral("ÇAY %1").arg(i, 5, 10, QLatin1Char('0')), QString::number(i), 10000);
    // ZEYTİNYAĞI is the only name holding "ğ" and comes last in Turkish order, so a search for it
    // runs through every product.
    addProduct(QStringLiteral("ZEYTİNYAĞI"), QStringLiteral("Z"), 10000);
    exec(QStringLiteral("COMMIT"));
    show();
    // The window is made active so that focus and the completer popup can take effect.
    QApplication::setActiveWindow(m_screen.get());
    auto* box = child<QComboBox>("urunAdi");
    QLineEdit* line = box->lineEdit();
    line->setFocus();
    QCompleter* completer = box->completer();
    auto* names = qobject_cast<ProductNameList*>(completer->model());
    ASSERT_NE(names, nullptr);
    const auto offered = [completer] {
        QStringList shown;
        const QAbstractItemModel* completions = completer->completionModel();
        for (int row = 0; row < completions->rowCount(); ++row)
            shown << completions->index(row, 0).data().toString();
        return shown;
    };
    const auto cay = [](int from, int to) {
        QStringList expected;
        for (int i = from; i < to; ++i)
            expected << QStringLiteral("ÇAY %1").arg(i, 5, 10, QLatin1Char('0'));
        return expected;
    };

    // rows counts database rows read, and each measurement resets it first.
    RowCounter rows(m_database.db());
    ASSERT_TRUE(rows.isWatching());
    const int screenful = ProductNameList::Screenful;
    // Typed as the keyboard gives a letter without a key of its own; the rows read while the key is handled.
    const auto type = [&](QChar letter) {
        rows.reset();
        // Key_unknown carrying text is how a letter with no key of its own arrives.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(line, &press);
        return rows.count();
    };

    // Every one of the 3 × ProductsPerStep names holds "ç", yet one key may read at most two
    // screenfuls. The offer is the first screenful in order, from "ÇAY 00000" onwards.
    EXPECT_LE(type(u'ç'), 2 * screenful) << "a key reads a screenful of names, not every name holding the letter";
    EXPECT_EQ(offered(), cay(0, screenful));
    EXPECT_TRUE(completer->popup()->isVisible());

    // Scrolled to the end, the list reads a screenful more, and the row the cashier stands on stays.
    QAbstractItemView* popup = completer->popup();
    // Row 3 is made current before scrolling, to check that loading more rows does not move the
    // cashier's place.
    popup->setCurrentIndex(completer->completionModel()->index(3, 0));
    rows.reset();
    // Scrolling to the bottom must add exactly one more screenful, keep row 3 current, and leave
    // the line showing row 3's name.
    popup->verticalScrollBar()->setValue(popup->verticalScrollBar()->maximum());
    EXPECT_LE(rows.count(), 2 * screenful);
    EXPECT_EQ(offered(), cay(0, 2 * screenful));
    EXPECT_EQ(popup->currentIndex().row(), 3);
    EXPECT_EQ(line->text(), completer->completionModel()->index(3, 0).data().toString());

    // A letter one name holds, at the end: the key looks at one step's products, the event loop at the rest.
    line->clear();
    // A single key may look at one step's products plus a screenful. The rest of the search goes
    // on in the event loop, which isSearching reports.
    EXPECT_LE(type(u'ğ'), ProductNameList::ProductsPerStep + screenful);
    EXPECT_TRUE(names->isSearching());
    ASSERT_TRUE(QTest::qWaitFor([names] { return !names->isSearching(); }, karven::test::HangMs));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("ZEYTİNYAĞI")});
    EXPECT_TRUE(popup->isVisible());

    // Leaving the box stops a search still looking.
    popup->hide();
    QApplication::setActiveWindow(m_screen.get());
    line->setFocus();
    line->clear();
    type(u'ğ');
    ASSERT_TRUE(names->isSearching());
    // Moving focus to the barcode box must both clear the name line and end the running search.
    child<QLineEdit>("seriNumarasi")->setFocus();
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_FALSE(names->isSearching());
}

TEST_F(SaleScreenTest, TypingAPartOfANameOffersEveryNameHoldingIt)
{
    addProduct(QStringLiteral("EKMEK"), "1", 50000);
    addProduct(QStringLiteral("KEPEK EKMEĞİ"), "2", 90000);
    addProduct(QStringLiteral("SU"), "3", 20000);
    addProduct(QStringLiteral("ISPANAK"), "4", 20000);
    show();
    auto* products = child<QComboBox>("urunAdi");
    products->lineEdit()->setFocus();
    for (const QChar letter : QStringLiteral("ıspa")) {
        // Typed as the keyboard gives a letter that has no key of its own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(products->lineEdit(), &press);
    }
    ASSERT_EQ(products->completer()->completionModel()->rowCount(), 1);
    EXPECT_EQ(products->completer()->completionModel()->index(0, 0).data().toString(), QStringLiteral("ISPANAK"));
    products->lineEdit()->clear();
    // "ekme" matches inside "KEPEK EKMEĞİ" as well as at the start of EKMEK: the offer is every
    // name holding the text, listed in name order.
    QTest::keyClicks(products->lineEdit(), QStringLiteral("ekme"));
    QStringList offered;
    const QAbstractItemModel* completions = products->completer()->completionModel();
    for (int row = 0; row < completions->rowCount(); ++row)
        offered << completions->index(row, 0).data().toString();
    EXPECT_EQ(offered, QStringList({QStringLiteral("EKMEK"), QStringLiteral("KEPEK EKMEĞİ")}));
}

TEST_F(SaleScreenTest, EachScaleModelDrivesGramaj)
{
    struct Case
    {
        const char* flag;
        const char* port;
        const char* interval;
        const char* gramaj;
    };
    // Answer "ST,  1.250kg": each model cuts its own window.
    const Case cases[] = {
        {"ACLASPS1", "ACLASPS1Port", "ACLASPS1Hizi", "  1.250"},
        {"CASERJR", "CASERJRPort", "CASERJRHizi", ",  1.2"},
        {"CASSW1", "CASSW1Port", "CASSW1Hizi", "ST,  1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        FakeScale scale(QByteArrayLiteral("ST,  1.250kg"));
        ASSERT_TRUE(scale.isValid());
        // Every stored setting is removed first, so only this case's scale model is switched on.
        SettingsStore settings;
        for (const QString& name : settings.names())
            settings.remove(name);
        settings.setValue(QString::fromLatin1(c.flag), QStringLiteral("1"));
        settings.setValue(QString::fromLatin1(c.port), scale.devicePath());
        settings.setValue(QString::fromLatin1(c.interval), QStringLiteral("10"));

        show();
        auto* gramaj = child<QLabel>("gramaj");
        EXPECT_TRUE(gramaj->isVisible());
        // The label shows the slice of the answer this model cuts out. The wait allows up to 15
        // seconds for the polling to deliver it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return gramaj->text() == QLatin1String(c.gramaj); }, 15000))
            << gramaj->text().toStdString();
        EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();

        // Closing stops the polling; the last reading stays.
        closeByKapat();
        prompt().clear();
        EXPECT_FALSE(m_screen->scale().isPolling());
        EXPECT_EQ(gramaj->text(), QLatin1String(c.gramaj));
        m_screen.reset();
    }
}

TEST_F(SaleScreenTest, APortThatDoesNotExistIsReportedOnceAndTheScreenStillBuilds)
{
    addProduct(QStringLiteral("SİMİT"), "2", 50000, "30");
    SettingsStore settings;
    settings.setValue(QStringLiteral("CASERJR"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("CASERJRPort"), QStringLiteral("/dev/karven-yok"));

    // A port that does not exist raises exactly one error that names the port. The weight label is
    // hidden, and the quick-sale buttons are still filled.
    TFormUrunSatis& window = show();
    ASSERT_EQ(prompt().shown().size(), 1) << prompt().texts().join(" | ").toStdString();
    EXPECT_EQ(prompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(prompt().shown().first().text.contains(QStringLiteral("karven-yok")))
        << prompt().shown().first().text.toStdString();
    EXPECT_FALSE(child("gramaj")->isVisible());
    EXPECT_EQ(child<QuickSaleButton>("Label30")->caption(), QStringLiteral("SİMİT\r\n5,00"));

    // Opening again repeats the set-up without repeating the same message.
    window.hide();
    // resetForOpening followed by show repeats the set-up, and the count staying at 1 shows the
    // same message is not raised again.
    window.resetForOpening();
    window.show();
    EXPECT_EQ(prompt().shown().size(), 1);
}

TEST_F(SaleScreenTest, AnUnreadableIntervalIsReportedAndNoScaleIsSetUp)
{
    SettingsStore settings;
    settings.setValue(QStringLiteral("ACLASPS1"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("ACLASPS1Port"), QStringLiteral("/dev/null"));
    // /dev/null exists, so the only fault here is an interval that is not a number. It gives one
    // prompt, no polling and a hidden weight label.
    settings.setValue(QStringLiteral("ACLASPS1Hizi"), QStringLiteral("abc"));
    show();
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_FALSE(m_screen->scale().isPolling());
    EXPECT_FALSE(child("gramaj")->isVisible());
}

TEST_F(SaleScreenTest, AWeighedProductTakesTheScalesReading)
{
    FakeScale scale(QByteArrayLiteral("ST,  1.250kg"));
    ASSERT_TRUE(scale.isValid());
    SettingsStore settings;
    settings.setValue(QStringLiteral("ACLASPS1"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("ACLASPS1Port"), scale.devicePath());
    settings.setValue(QStringLiteral("ACLASPS1Hizi"), QStringLiteral("10"));
    // Products in "Terazili Ürün Grubu" take their quantity from the scale.
    addProduct(QStringLiteral("PEYNİR"), "77", 100000, {}, {}, {}, QStringLiteral("Terazili Ürün Grubu"));
    show();
    // Scanning before the reading arrives would not give the 1.250 quantity this test expects.
    ASSERT_TRUE(QTest::qWaitFor([this] { return child<QLabel>("gramaj")->text() == QLatin1String("  1.250"); }, 15000));

    auto* barcode = child<QLineEdit>("seriNumarasi");
    QTest::keyClicks(barcode, QStringLiteral("77"));
    QTest::keyClick(barcode, Qt::Key_Return);
    // Quantities are in ten-thousandths, so 1.250 kg is stored as 12500. At 100000 (10,00) per kg
    // this gives 1.25 × 10,00 = 12,50.
    EXPECT_EQ(scalar("SELECT BirimAdedi FROM GeciciSatilanUrunler").toLongLong(), 12500);
    EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("12,50"));
}

TEST_F(SaleScreenTest, EveryLossOfTheScaleIsToldAndAWeighedProductNeedsAFreshWeight)
{
    // The settings name the port by a link, so that after a loss the same port name reaches a new scale.
    const QString port = QDir(folder()).filePath(QStringLiteral("terazi"));
    // The old link is removed first so that the same port name can point at a new scale.
    const auto connectScale = [&](FakeScale& scale) {
        QFile::remove(port);
        ASSERT_TRUE(QFile::link(scale.devicePath(), port));
    };
    // A loss comes at any moment, while a scanner may be typing: it is told on the screen's notice, not in a box.
    const auto losses = [&] {
        const auto* notices = child<SaleNoticeBar>("SaleNoticeBar");
        EXPECT_TRUE(prompt().texts().filter(QStringLiteral("bağlantı kesildi")).isEmpty());
        return notices->isVisible() ? notices->waiting().filter(QStringLiteral("bağlantı kesildi")).size() : 0;
    };
    SettingsStore settings;
    settings.setValue(QStringLiteral("CASSW1"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("CASSW1Port"), port);
    settings.setValue(QStringLiteral("CASSW1Hizi"), QStringLiteral("10"));
    addProduct(QStringLiteral("KAŞAR"), "27", 1000000, {}, {}, {}, QStringLiteral("Terazili Ürün Grubu"));
    const auto lines = [&] { return scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(); };

    // CASSW1 cuts "01.250" out of this answer, which is the text the weight label must show.
    FakeScale first(QByteArrayLiteral("01.250kg"));
    connectScale(first);
    TFormUrunSatis& window = show();
    auto* barcode = child<QLineEdit>("seriNumarasi");
    auto* gramaj = child<QLabel>("gramaj");
    const auto scanCheese = [&] {
        QTest::keyClicks(barcode, QStringLiteral("27"));
        QTest::keyClick(barcode, Qt::Key_Return);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return gramaj->text() == QLatin1String("01.250"); }, 15000));

    // Closed and opened again: the last showing's weight is not this customer's.
    closeByKapat();
    EXPECT_EQ(gramaj->text(), QStringLiteral("01.250"));
    window.resetForOpening();
    window.show();
    EXPECT_EQ(gramaj->text(), QString());
    scanCheese();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(prompt().texts().last(), QStringLiteral("Terazi ağırlık vermiyor. Ürünü teraziye koyunuz; ağırlık "
                                                      "görünmüyorsa terazinin bağlantısını kontrol ediniz."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gramaj->text() == QLatin1String("01.250"); }, 15000));
    scanCheese();
    EXPECT_EQ(scalar("SELECT BirimAdedi FROM GeciciSatilanUrunler").toLongLong(), 12500);

    // The cable pulled out: told once, and the weighed product is not sold at quantity 1 meanwhile.
    first.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return losses() == 1; }, 15000));
    scanCheese();
    EXPECT_EQ(lines(), 1);
    EXPECT_TRUE(prompt().texts().last().startsWith(QStringLiteral("Terazi ağırlık vermiyor.")));

    // The same port lost again after the screen was opened anew: told again.
    closeByKapat();
    FakeScale second(QByteArrayLiteral("00.500kg"));
    connectScale(second);
    window.resetForOpening();
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gramaj->text() == QLatin1String("00.500"); }, 15000));
    second.hangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return losses() == 2; }, 15000)) << prompt().texts().join(" | ").toStdString();
    // With two notices waiting, the bar shows the first as "(1/2)", naming the scale model and the
    // port in quotes.
    const QString shown = child<SaleNoticeBar>("SaleNoticeBar")->fullText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("(1/2) CAS SW1 terazisinin portu \"")) &&
                shown.endsWith(QStringLiteral("\" ile bağlantı kesildi; ağırlık okunamıyor. Terazinin kablosunu "
                                              "kontrol edip satış ekranını yeniden açınız.")))
        << shown.toStdString();
}
