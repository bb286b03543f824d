// The windows the cashier opens from the sale screen, through the screen's own buttons: each keeps the
// screen disabled while open and hands its result back to the cart, the customer or the boxes.
#include "SaleScreenFixture.h"

#include "data/CustomerStore.h"
#include "platform/SettingsStore.h"
#include "sale/SaleScreenWiring.h"
#include "sale/UnitUrunSatisWidgets.h"
#include "sale/logic/CashierSale.h"
#include "support/WindowDriver.h"
#include "support/X11Display.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

// A key of the on-screen keyboard by its caption.
void tapKey(QWidget* keyboard, const QString& caption)
{
    // Searches every push button under the keyboard for the caption and clicks only the first
    // match.
    for (QPushButton* key : keyboard->findChildren<QPushButton*>()) {
        if (key->text() == caption) {
            QTest::mouseClick(key, Qt::LeftButton);
            return;
        }
    }
    // ADD_FAILURE is non-fatal, so a missing key is reported and the test goes on.
    ADD_FAILURE() << "no key " << caption.toStdString();
}

// Adds the wiring of the sale screen's windows, and helpers that read the cart from the screen's
// widgets.
class SaleScreenWindows : public SaleScreenTest
{
protected:
    // Wires the windows only after show(), so each test here runs the screen with its windows
    // connected, unlike the selling tests, which stub the openers.
    TFormUrunSatis& showWired()
    {
        TFormUrunSatis& screen = show();
        connectSaleScreenWindows(screen);
        return screen;
    }

    // Presses a button of the sale screen and returns the window it opened, checking that the screen is
    // disabled meanwhile.
    QWidget* openFromScreen(const QString& button, const QString& window)
    {
        press(button);
        // topLevel looks the window up by name; a null result fails the check below with the name
        // printed.
        QWidget* opened = topLevel(window);
        EXPECT_NE(opened, nullptr) << window.toStdString();
        // The screen is disabled while the opened window is shown.
        EXPECT_FALSE(m_screen->isEnabled()) << window.toStdString();
        return opened;
    }

    // After the window closed: it is gone and the screen usable, the barcode box focused.
    void expectBackOnTheScreen(const QString& window)
    {
        // flushDeletes comes first, so a window closed with deferred deletion is gone before it is
        // looked for.
        flushDeletes();
        EXPECT_EQ(topLevel(window), nullptr) << window.toStdString();
        EXPECT_TRUE(m_screen->isEnabled());
        // The focus returns to the barcode box, so a scanner's next keys land there.
        EXPECT_EQ(m_screen->focusWidget(), child("seriNumarasi"));
    }

    qint64 addCustomer(const QString& name) const
    {
        Customer c;
        c.AdiSoyadi = name;
        EXPECT_TRUE(CustomerStore(m_database.db()).insert(c));
        // The number read back from c after the insert; the tests compare the sale's customer
        // number with it.
        return c.MusteriNo;
    }

    void scan(const QString& barcode) const
    {
        auto* box = child<QLineEdit>("seriNumarasi");
        // Unlike the key-by-key scan of the selling tests, the text is set whole and only Enter is
        // pressed.
        box->setText(barcode);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QTableView* grid() const { return child<QTableView>("DBGrid1"); }
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    QString total() const { return child<QLabel>("labelToplamTutar")->text(); }
    // The first selected row, or -1 when nothing is selected.
    int currentRow() const { return grid()->selectionModel()->selectedRows().value(0).row(); }
    // The caption of the parking button's panel, which tells whether a cart is parked.
    QString parkingCaption() const { return child<SaleButtonPanel>("sPanel471")->caption(); }

    void sellTheRowChosenAmongProductsOfOneName();
};

} // namespace

TEST_F(SaleScreenWindows, TheTillComingBackGivesTheKeyboardToTheBarcodeBox)
{
    // A barcode reader types into whatever has the focus; the multiplier box stands first in the tab chain.
    TFormUrunSatis& screen = showWired();
    // The barcode box, where the focus is expected to come back.
    QWidget* barcode = child("seriNumarasi");
    QWidget* multiplier = child("Edit2");
    // Activated and waited for, so the focus checks below apply to an active window.
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    // Within the active till a box the cashier chose keeps the keys.
    multiplier->setFocus();
    // Inside the active till, a box given the focus keeps it.
    EXPECT_EQ(screen.focusWidget(), multiplier);

    // Disabled under the sign-in or a tool window: disabling takes the focus from every box.
    screen.setEnabled(false);
    // A disable-and-enable round trip moves the focus to the barcode box, not back to the
    // multiplier.
    screen.setEnabled(true);
    EXPECT_EQ(screen.focusWidget(), barcode);

    // Another window (a message box, the back office) was active in between.
    multiplier->setFocus();
    // Another top-level window is shown and activated, then the screen is activated again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Once the screen is active again, the barcode box has the focus, both as the screen's focus
    // widget and as the application's.
    EXPECT_EQ(screen.focusWidget(), barcode);
    EXPECT_EQ(QApplication::focusWidget(), barcode);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8690000000001"));
    // Digits typed into whatever has the focus leave the multiplier at 1, so they went to the
    // barcode box.
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), QStringLiteral("1"));
}

TEST_F(SaleScreenWindows, EnterInTheNameBoxAddsTheNameTypedOrChosenAndLeavingEmptiesIt)
{
    addProduct(QStringLiteral("EKMEK"), "1", 50000);
    addProduct(QStringLiteral("KEPEK EKMEĞİ"), "2", 90000);
    // The 50-letter name is the widest one the completion list must show.
    const QString longest = QStringLiteral("KEPEK EKMEĞİ TAM BUĞDAYLI ÇAVDARLI GÜNLÜK 750 GR 6"); // 50 letters
    addProduct(longest, "3", 90000);
    TFormUrunSatis& screen = showWired();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* box = child<QComboBox>("urunAdi");
    // Keys go where the window system sends them: to the open list of completions, else to the focus.
    const auto key = [](Qt::Key k) {
        // An open popup takes the key before the focused widget does; a null target fails the
        // test.
        QWidget* to =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, k);
    };

    // Typed whole, then Enter.
    box->setFocus();
    // Typed whole into the focused box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("EKMEK"));
    ASSERT_EQ(box->currentText(), QStringLiteral("EKMEK"));
    // Escape closes the completion list first, so Return reaches the box itself.
    key(Qt::Key_Escape);
    // Return adds the typed name as one line.
    key(Qt::Key_Return);
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("EKMEK"));
    // After the line is added, the focus moves to the barcode box and the name box is emptied.
    EXPECT_EQ(QApplication::focusWidget(), child("seriNumarasi"));
    EXPECT_TRUE(box->currentText().isEmpty()) << "leaving the box empties it";

    // Part of a name, the second completion chosen with the arrows, then Enter.
    box->setFocus();
    // Lower-case "ekme" opens the list: the matching ignores letter case and finds the text inside
    // names, as KEPEK EKMEĞİ shows.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ekme"));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    const auto* list = box->completer()->popup();
    // The list's viewport is at least as wide as the longest name plus 8 pixels, so no name is
    // cut.
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest) + 8) << "names are not cut";
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    // The first Down selects EKMEK and the second KEPEK EKMEĞİ, which the box then shows.
    ASSERT_EQ(box->currentText(), QStringLiteral("KEPEK EKMEĞİ"));
    // Return sells the chosen row, and the new line is on top.
    key(Qt::Key_Return);
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("KEPEK EKMEĞİ"));
    // The list has closed after the sale.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Products that share a name: the name box's rows tell them apart by price and barcode, and the row chosen, by keys or
// by mouse, in the completions or in the box's own list, is the product sold. A name typed with no row chosen sells
// the first product of that name. Run offscreen and at a real keyboard and mouse (X11): the list's keys and clicks
// come through the window system to the open list.
void SaleScreenWindows::sellTheRowChosenAmongProductsOfOneName()
{
    // On xcb the keys and clicks go through xdotool to the X server; otherwise they go straight to
    // the widgets.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    addProduct(QStringLiteral("EKMEK"), "101", 50000);
    // Three products share one name, at 5,00, 1.321,88 and 7,00; 13218800 in ten-thousandths is
    // 1.321,88. Their product numbers are 1 to 3 in this order, as topLine shows them.
    addProduct(QStringLiteral("EKMEK"), "102", 13218800);
    addProduct(QStringLiteral("EKMEK"), "103", 70000);
    addProduct(QStringLiteral("KEPEK EKMEĞİ"), "2", 90000);
    TFormUrunSatis& screen = showWired();
    auto* box = child<QComboBox>("urunAdi");
    // The completer's popup, whose rows the test chooses among.
    QAbstractItemView* completions = box->completer()->popup();
    // Waits up to 20 seconds for a condition, since events sent through the X server arrive after
    // the call returns.
    const auto until = [](const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); };
    const auto lines = [this] { return grid()->model()->rowCount(); };
    // Brings the screen forward and puts the focus in the name box before each part.
    const auto intoTheBox = [&] {
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        box->setFocus();
        ASSERT_TRUE(until([&] { return QApplication::focusWidget() == box; }));
    };
    // Keys go where the window system sends them: to an open list, else to the focus.
    const auto key = [&](const char* name, Qt::Key k) {
        if (x11) {
            ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QLatin1String(name)})) << name;
            return;
        }
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* to = popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, k);
    };
    // Returns only once the box's text ends with what was typed, so a slow X server cannot race
    // the next step.
    const auto type = [&](const QString& text) {
        if (x11) {
            ASSERT_TRUE(xdotoolDid({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text}));
        } else {
            QTest::keyClicks(QApplication::focusWidget(), text);
        }
        ASSERT_TRUE(until([&] { return box->currentText().endsWith(text); })) << box->currentText().toStdString();
    };
    // The display texts the completer currently offers, in order.
    const auto offered = [&] {
        QStringList rows;
        const QAbstractItemModel* model = box->completer()->completionModel();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    };
    // Presses Return and waits until the cart has the given number of lines.
    const auto enterAdds = [&](int line) {
        key("Return", Qt::Key_Return);
        ASSERT_TRUE(until([&] { return lines() == line; })) << lines();
    };
    // The newest line of the cart: its product's number, name and price.
    const auto topLine = [&] { return QStringList{cell(0, 0), cell(0, 1), cell(0, 3)}.join(u'|').toStdString(); };

    // The rows of one name tell the products apart.
    intoTheBox();
    type(QStringLiteral("ekm"));
    // Four rows are offered for "ekm": the three EKMEK and KEPEK EKMEĞİ.
    ASSERT_TRUE(until([&] { return completions->isVisible() && offered().size() == 4; }));
    // Each EKMEK row adds its price and barcode, while KEPEK EKMEĞİ, whose name is unique, shows
    // its name only.
    EXPECT_EQ(offered().join(u'|').toStdString(), "EKMEK — 5,00 — Barkod: 101|EKMEK — 1.321,88 — Barkod: 102|"
                                                  "EKMEK — 7,00 — Barkod: 103|KEPEK EKMEĞİ");

    // The second row chosen with the arrows: the line shows its name, Enter sells it.
    key("Down", Qt::Key_Down);
    // Each Down is waited for, since the X server delivers it later.
    ASSERT_TRUE(until([&] { return completions->currentIndex().row() == 0; }));
    key("Down", Qt::Key_Down);
    ASSERT_TRUE(until([&] { return completions->currentIndex().row() == 1; }));
    // The box shows only the bare name, yet the row chosen decides which EKMEK is sold.
    EXPECT_EQ(box->currentText(), QStringLiteral("EKMEK"));
    enterAdds(1);
    // Row 1 was product 2, at 1.321,88.
    EXPECT_EQ(topLine(), "2|EKMEK|1.321,88");

    // The third row touched, then Enter.
    intoTheBox();
    type(QStringLiteral("ekm"));
    ASSERT_TRUE(until([&] { return completions->isVisible() && offered().size() == 4; }));
    // The centre of row 2 in the popup's own coordinates, taken from the viewport; the X11 click
    // is placed relative to the popup window.
    const QPoint third = completions->viewport()->mapTo(
        completions, completions->visualRect(box->completer()->completionModel()->index(2, 0)).center());
    if (x11) {
        ASSERT_TRUE(xdotoolDid({QStringLiteral("mousemove"), QStringLiteral("--window"),
                                QString::number(completions->winId()), QString::number(third.x()),
                                QString::number(third.y()), QStringLiteral("click"), QStringLiteral("1")}));
    } else {
        // Offscreen, the same point is mapped back into viewport coordinates for the click.
        QTest::mouseClick(completions->viewport(), Qt::LeftButton, {},
                          completions->viewport()->mapFrom(completions, third));
    }
    ASSERT_TRUE(until([&] { return !completions->isVisible(); }));
    EXPECT_EQ(box->currentText(), QStringLiteral("EKMEK"));
    // The click chose row 2 and closed the list without selling.
    EXPECT_EQ(lines(), 1) << "a touch chooses; Enter sells";
    ASSERT_TRUE(until([&] { return QApplication::focusWidget() == box; }));
    // Enter then sells product 3, at 7,00.
    enterAdds(2);
    EXPECT_EQ(topLine(), "3|EKMEK|7,00");

    // The box's own list (F4): its second product of the name chosen with the arrows and Enter, then Enter sells.
    intoTheBox();
    // F4 opens the combo box's own list, which is not the completer's.
    key("F4", Qt::Key_F4);
    ASSERT_TRUE(until([&] { return box->view()->isVisible(); }));
    // In this list, row 2 holds the 1.321,88 product.
    EXPECT_EQ(box->view()->model()->index(2, 0).data().toString().toStdString(), "EKMEK — 1.321,88 — Barkod: 102");
    // Steps toward row 2 from wherever the list opened, one key at a time, waiting for each; a
    // current row of -1 is below 2 and so starts with Down.
    while (box->view()->currentIndex().row() != 2) {
        const int row = box->view()->currentIndex().row();
        const int step = row < 2 ? 1 : -1;
        key(step > 0 ? "Down" : "Up", step > 0 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(until([&] { return box->view()->currentIndex().row() == row + step; }));
    }
    // Return in the open list chooses the row and closes the list, and no line is added yet.
    key("Return", Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !box->view()->isVisible(); }));
    EXPECT_EQ(box->currentText(), QStringLiteral("EKMEK"));
    EXPECT_EQ(lines(), 2);
    // The next Return sells product 2 again.
    enterAdds(3);
    EXPECT_EQ(topLine(), "2|EKMEK|1.321,88");

    // A name typed whole, no row chosen: the first product of that name.
    intoTheBox();
    // The whole name typed with no row chosen sells the first product of that name, at 5,00.
    type(QStringLiteral("EKMEK"));
    enterAdds(4);
    EXPECT_EQ(topLine(), "1|EKMEK|5,00");

    // A row chosen, then typed over: the text typed is what Enter sells by.
    intoTheBox();
    type(QStringLiteral("ekm"));
    ASSERT_TRUE(until([&] { return completions->isVisible() && offered().size() == 4; }));
    // Three Downs reach row 2, the 7,00 product.
    key("Down", Qt::Key_Down);
    key("Down", Qt::Key_Down);
    key("Down", Qt::Key_Down);
    ASSERT_TRUE(until([&] { return completions->currentIndex().row() == 2; }));
    EXPECT_EQ(box->currentText(), QStringLiteral("EKMEK"));
    // Backspace and a retyped "K" give "EKMEK" again, but as typed text, so Enter sells product 1
    // at 5,00 rather than the row chosen before.
    key("BackSpace", Qt::Key_Backspace);
    ASSERT_TRUE(until([&] { return box->currentText() == QStringLiteral("EKME"); }));
    type(QStringLiteral("K"));
    enterAdds(5);
    EXPECT_EQ(topLine(), "1|EKMEK|5,00");

    EXPECT_EQ(total().toStdString(), "2.660,76"); // 1.321,88 + 7,00 + 1.321,88 + 5,00 + 5,00
    // No prompt at all over the five sales.
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenWindows, TheNameBoxSellsTheRowChosenAmongProductsOfOneName)
{
    // Runs on whatever platform the tests started on.
    sellTheRowChosenAmongProductsOfOneName();
}

// The DISABLED_ prefix keeps gtest from running this test by default; the SaleScreenOnX11 test
// below names it.
TEST_F(SaleScreenWindows, DISABLED_TheNameBoxSellsTheRowChosenAmongProductsOfOneName)
{
    // Fails at once unless the platform is xcb.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    sellTheRowChosenAmongProductsOfOneName();
}

TEST(SaleScreenOnX11, TheNameBoxSellsTheRowChosenAmongProductsOfOneName)
{
    // Names the disabled test by its fixture and test name for runDisabledTestOnX11.
    runDisabledTestOnX11("SaleScreenWindows", "TheNameBoxSellsTheRowChosenAmongProductsOfOneName");
}

// Enter in the customer box moves the focus on, with the box empty or a customer chosen, at a real keyboard: the keys
// come through the X server to whatever has them, the box's own list while it is open.
TEST_F(SaleScreenWindows, DISABLED_EnterInTheCustomerBoxMovesTheFocusOnAndKeepsTheCustomer)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Two customers, so the list holds more than one name.
    addCustomer(QStringLiteral("Ahmet Şahin"));
    const qint64 ayse = addCustomer(QStringLiteral("Ayşe Yılmaz"));
    TFormUrunSatis& screen = showWired();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* box = child<QComboBox>("comboMusteriAdi");
    // Calls processEvents on each poll, so events from the X server are handled while waiting, for
    // up to 10 seconds.
    const auto until = [](const std::function<bool()>& done) {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            10000);
    };
    // Sends the key through xdotool, then waits for its effect; on a timeout, the name of the
    // focused widget is printed.
    const auto key = [&](const char* name, const std::function<bool()>& done) {
        ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QLatin1String(name)})) << name;
        ASSERT_TRUE(until(done)) << name << " went unanswered; the keys are at "
                                 << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                 : QStringLiteral("no widget"))
                                        .toStdString();
    };
    // indirim follows the customer box in the tab chain.
    QWidget* next = child("indirim"); // the box after it in the tab chain

    // The box empty.
    box->setFocus();
    ASSERT_TRUE(until([&] { return QApplication::focusWidget() == box; }));
    // Return in the empty box moves the focus on.
    key("Return", [&] { return QApplication::focusWidget() == next; });

    // A customer chosen from the box's list with the arrows and Enter, which closes the list and leaves the keys
    // in the box; the next Enter moves them on.
    box->setFocus();
    ASSERT_TRUE(until([&] { return QApplication::focusWidget() == box; }));
    // F4 opens the list as an active popup.
    key("F4", [] { return QApplication::activePopupWidget() != nullptr; });
    key("Down", [&] { return box->view()->currentIndex().row() == 1; });
    // Two Downs reach row 2, which the test then expects to hold Ayşe Yılmaz.
    key("Down", [&] { return box->view()->currentIndex().row() == 2; });
    // Return closes the list.
    key("Return", [] { return QApplication::activePopupWidget() == nullptr; });
    EXPECT_EQ(box->currentText(), QStringLiteral("Ayşe Yılmaz"));
    // The chosen customer's number becomes the sale's.
    EXPECT_EQ(screen.sale().customerNo(), ayse);
    // The focus stays in the box after the list closes; only the next Return moves it on.
    EXPECT_EQ(QApplication::focusWidget(), box);
    key("Return", [&] { return QApplication::focusWidget() == next; });
    // Moving on keeps both the name and the customer number.
    EXPECT_EQ(box->currentText(), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(screen.sale().customerNo(), ayse);
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST(SaleScreenOnX11, EnterInTheCustomerBoxMovesTheFocusOnAndKeepsTheCustomer)
{
    // Names the disabled test for runDisabledTestOnX11.
    runDisabledTestOnX11("SaleScreenWindows", "EnterInTheCustomerBoxMovesTheFocusOnAndKeepsTheCustomer");
}

TEST_F(SaleScreenWindows, ProductListDoubleClickAddsTheProduct)
{
    addProduct(QStringLiteral("ÇAY"), "11", 300000);
    addProduct(QStringLiteral("EKMEK"), "12", 125000);
    showWired();

    // sSpeedButton15 opens the product list.
    QWidget* list = openFromScreen("sSpeedButton15", "FormURUN_LISTESI");
    ASSERT_TRUE(list);
    // Set to "99" so that choosing a product can be seen to empty the box.
    child<QLineEdit>("seriNumarasi")->setText(QStringLiteral("99")); // the chosen product empties the box
    auto* listGrid = list->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // Row 1 must be EKMEK for the double-click to mean it.
    ASSERT_EQ(listGrid->model()->index(1, 1).data().toString(), QStringLiteral("EKMEK"));
    // Double-clicking a row chooses that product and closes the list.
    doubleClickRow(listGrid, 1);
    expectBackOnTheScreen("FormURUN_LISTESI");

    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("EKMEK"));
    // 125000 shows as 12,50.
    EXPECT_EQ(total(), QStringLiteral("12,50"));
    // The box's "99" is gone.
    EXPECT_TRUE(child<QLineEdit>("seriNumarasi")->text().isEmpty());
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenWindows, CustomerListDoubleClickMakesTheCreditCustomer)
{
    addCustomer(QStringLiteral("Zeki Müren"));
    const qint64 ahmet = addCustomer(QStringLiteral("Ahmet Şahin"));
    addProduct(QStringLiteral("EKMEK"), "12", 125000);
    SettingsStore().setValue(QStringLiteral("VeresiyeSatisFisi"), QStringLiteral("4")); // no receipt
    TFormUrunSatis& screen = showWired();

    QWidget* list = openFromScreen("sSpeedButton16", "FormCARI_LISTESI");
    ASSERT_TRUE(list);
    auto* listGrid = list->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // Ahmet Şahin is expected in row 0 although he was added after Zeki Müren.
    ASSERT_EQ(listGrid->model()->index(0, 1).data().toString(), QStringLiteral("Ahmet Şahin"));
    // Double-clicking row 0 chooses him and closes the list.
    doubleClickRow(listGrid, 0);
    expectBackOnTheScreen("FormCARI_LISTESI");

    // The box shows his name, and the sale holds both his number and his name.
    EXPECT_EQ(child<QComboBox>("comboMusteriAdi")->currentText(), QStringLiteral("Ahmet Şahin"));
    EXPECT_EQ(screen.sale().customerNo(), ahmet);
    EXPECT_EQ(screen.sale().customerName(), QStringLiteral("Ahmet Şahin"));

    // The customer carries a credit sale.
    scan(QStringLiteral("12"));
    // Calls the screen's veresiyeSatisGizliClick directly rather than through a button.
    screen.veresiyeSatisGizliClick();
    // The written sale carries the chosen customer's number.
    EXPECT_EQ(scalar("SELECT MusteriNo FROM Satislar").toLongLong(), ahmet);
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenWindows, LineKeypadsWantACartThenSetTheCurrentLine)
{
    addProduct(QStringLiteral("SU"), "1", 40000);
    addProduct(QStringLiteral("EKMEK"), "2", 125000);
    showWired();

    // Both line keypads over an empty cart open nothing and leave the screen enabled.
    for (const char* button : {"sSpeedButton23", "sSpeedButton22"}) {
        press(button);
        EXPECT_EQ(topLevel("FormTUTARGIR"), nullptr);
        EXPECT_TRUE(m_screen->isEnabled());
    }
    // Each press gives the empty-list message once.
    EXPECT_EQ(prompt().texts(), QStringList(2, QStringLiteral("Satılacak Ürünler Listesi Boş.")));
    prompt().clear();

    scan(QStringLiteral("1"));
    scan(QStringLiteral("2"));
    // 4,00 + 12,50 = 16,50.
    EXPECT_EQ(total(), QStringLiteral("16,50"));

    // The newest line is on top. SU, below it, touched: its quantity becomes 3; then its price 1,5.
    const struct
    {
        const char* button;
        QStringList keys;
        const char* quantity;
        const char* price;
        const char* amount;
        const char* total;
    } cases[] = {
        {"sSpeedButton23", {"Label2"}, "3", "4,00", "12,00", "24,50"},
        {"sSpeedButton22", {"Label426", "Label12", "Label5"}, "3", "1,50", "4,50", "17,00"},
    };
    // Each case starts by clicking row 1, SU, which sits under the newer EKMEK line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(1, 1)).center());
        // The click made row 1 current before the keypad opens.
        ASSERT_EQ(currentRow(), 1);
        QWidget* keypad = openFromScreen(c.button, "FormTUTARGIR");
        ASSERT_TRUE(keypad);
        // The keys each case taps, followed by TAMAM.
        for (const QString& key : c.keys)
            tap(keypad, key);
        tap(keypad, "Label3"); // TAMAM
        expectBackOnTheScreen("FormTUTARGIR");
        // SU stays in row 1. First pass: 3 × 4,00 = 12,00, and 12,00 + 12,50 = 24,50. Second pass:
        // 3 × 1,50 = 4,50, and 4,50 + 12,50 = 17,00, with the quantity of 3 kept from the first
        // pass.
        EXPECT_EQ(cell(1, 1), QStringLiteral("SU"));
        EXPECT_EQ(cell(1, 2), QString::fromLatin1(c.quantity));
        EXPECT_EQ(cell(1, 3), QString::fromLatin1(c.price));
        EXPECT_EQ(cell(1, 4), QString::fromLatin1(c.amount));
        EXPECT_EQ(total(), QString::fromLatin1(c.total));
        EXPECT_EQ(currentRow(), 0) << "the newest line is current again";
    }

    // VAZGEÇ changes nothing and gives the screen back.
    QWidget* keypad = openFromScreen("sSpeedButton23", "FormTUTARGIR");
    ASSERT_TRUE(keypad);
    // A key, then Label7 for VAZGEÇ.
    tap(keypad, "Label2");
    tap(keypad, "Label7");
    expectBackOnTheScreen("FormTUTARGIR");
    // The total is still 17,00.
    EXPECT_EQ(total(), QStringLiteral("17,00"));
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenWindows, ParkingEmptiesTheScreenAndTheRecallBringsTheCartBack)
{
    addProduct(QStringLiteral("SU"), "1", 125000);
    addProduct(QStringLiteral("EKMEK"), "2", 75000);
    addCustomer(QStringLiteral("Ahmet Şahin"));
    TFormUrunSatis& screen = showWired();

    // Over an empty cart, parking shows a message and opens nothing.
    press("sSpeedButton25");
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Beklemeye Alınacak Ürünler Listesi Boş.")});
    EXPECT_EQ(topLevel("FormBeklemeyeAlma"), nullptr);
    prompt().clear();

    scan(QStringLiteral("1"));
    scan(QStringLiteral("2"));
    auto* customer = child<QComboBox>("comboMusteriAdi");
    // The customer is set by writing into the box and calling comboMusteriAdiChange directly.
    customer->setEditText(QStringLiteral("Ahmet Şahin"));
    screen.comboMusteriAdiChange();
    child<QLineEdit>("indirim")->setText(QStringLiteral("1"));
    // 12,50 + 7,50 = 20,00, less the discount of 1, is 19,00.
    EXPECT_EQ(total(), QStringLiteral("19,00"));

    QWidget* window = openFromScreen("sSpeedButton25", "FormBeklemeyeAlma");
    ASSERT_TRUE(window);
    // beklemeBtn2 parks the cart.
    tap(window, "beklemeBtn2");
    expectBackOnTheScreen("FormBeklemeyeAlma");
    // Parking clears the lines, the total, the customer and its number, and the discount box, and
    // the button's caption changes.
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(total(), QStringLiteral("0,00"));
    EXPECT_TRUE(customer->currentText().isEmpty());
    EXPECT_EQ(screen.sale().customerNo(), 0);
    EXPECT_TRUE(child<QLineEdit>("indirim")->text().isEmpty());
    EXPECT_EQ(parkingCaption(), QStringLiteral("BEKLEYEN\r\nÇEK"));

    // Closing with a slot still taken keeps the caption.
    window = openFromScreen("sSpeedButton25", "FormBeklemeyeAlma");
    ASSERT_TRUE(window);
    // sBitBtn1 closes the window without touching the parked cart.
    tap(window, "sBitBtn1");
    expectBackOnTheScreen("FormBeklemeyeAlma");
    EXPECT_EQ(parkingCaption(), QStringLiteral("BEKLEYEN\r\nÇEK"));

    window = openFromScreen("sSpeedButton25", "FormBeklemeyeAlma");
    ASSERT_TRUE(window);
    // beklemeBtn2 a second time brings the parked cart back.
    tap(window, "beklemeBtn2");
    expectBackOnTheScreen("FormBeklemeyeAlma");
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    // Newest first, as scanned.
    EXPECT_EQ(cell(0, 1), QStringLiteral("EKMEK")) << "newest first";
    EXPECT_EQ(cell(1, 1), QStringLiteral("SU"));
    EXPECT_EQ(currentRow(), 0);
    EXPECT_TRUE(grid()->isEnabled());
    // 20,00 is the lines' 12,50 + 7,50, without the discount of 1 that made 19,00 before parking.
    EXPECT_EQ(total(), QStringLiteral("20,00"));
    // With nothing parked, the caption is back to its first text.
    EXPECT_EQ(parkingCaption(), QStringLiteral("MÜŞTERİ\r\nBEKLET"));
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenWindows, FreePriceSaleAddsItsLineToTheGrid)
{
    // MANAV is the group the free-price button below sells under.
    seed().group(QStringLiteral("MANAV"), true, 0);
    addProduct(QStringLiteral("SU"), "1", 40000);
    showWired();
    // SU at 4,00 goes in first, so the free-price line is the second.
    scan(QStringLiteral("1"));

    QWidget* window = openFromScreen("sSpeedButton24", "FormFiyatlaSat");
    ASSERT_TRUE(window);
    tap(window, "Button12"); // 1
    tap(window, "Button15"); // 0
    // The group button sells the typed 10 under MANAV.
    tap(window, "FiyatlaSatGrup1");
    expectBackOnTheScreen("FormFiyatlaSat");
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    // The new line is on top, at 10,00, and is current.
    EXPECT_EQ(cell(0, 1), QStringLiteral("MANAV"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("10,00"));
    EXPECT_EQ(currentRow(), 0);
    // 4,00 + 10,00 = 14,00.
    EXPECT_EQ(total(), QStringLiteral("14,00"));

    // Closed without a sale: nothing changes.
    window = openFromScreen("sSpeedButton24", "FormFiyatlaSat");
    ASSERT_TRUE(window);
    tap(window, "BitBtn3"); // ÇIKIŞ
    expectBackOnTheScreen("FormFiyatlaSat");
    // Still two lines.
    EXPECT_EQ(grid()->model()->rowCount(), 2);
}

TEST_F(SaleScreenWindows, KeyboardWritesTheBoxAndConfirmsItOnClosing)
{
    addProduct(QStringLiteral("ÇAY"), "123", 300000);
    addProduct(QStringLiteral("EKMEK"), "456", 125000);
    const qint64 ahmet = addCustomer(QStringLiteral("Ahmet Şahin"));
    TFormUrunSatis& screen = showWired();

    // Barcode mode: "1", "2", "3", "KAPAT" sells barcode 123.
    QWidget* keyboard = openFromScreen("sSpeedButton21", "FormKlavye");
    // sSpeedButton21 opened the keyboard in barcode mode.
    ASSERT_TRUE(keyboard);
    for (const char* key : {"1", "2", "3"})
        tapKey(keyboard, QString::fromLatin1(key));
    // The keys write into the barcode box, but nothing is looked up yet.
    EXPECT_EQ(child<QLineEdit>("seriNumarasi")->text(), QStringLiteral("123"));
    EXPECT_EQ(grid()->model()->rowCount(), 0) << "nothing is confirmed while typing";
    // KAPAT confirms the box, selling barcode 123, which is ÇAY, and emptying the box.
    tapKey(keyboard, QStringLiteral("KAPAT"));
    expectBackOnTheScreen("FormKlavye");
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("ÇAY"));
    EXPECT_TRUE(child<QLineEdit>("seriNumarasi")->text().isEmpty());

    // Product-name mode: the first name containing the text is added, then the box is emptied.
    keyboard = openFromScreen("sSpeedButton20", "FormKlavye");
    ASSERT_TRUE(keyboard);
    for (const char* key : {"K", "M"})
        tapKey(keyboard, QString::fromLatin1(key));
    // "KM" is found inside EKMEK and not in ÇAY, so the name box shows EKMEK while typing.
    EXPECT_EQ(child<QComboBox>("urunAdi")->currentText(), QStringLiteral("EKMEK"));
    tapKey(keyboard, QStringLiteral("KAPAT"));
    // After closing, only the enabled state is checked here, not the focus.
    flushDeletes();
    EXPECT_TRUE(m_screen->isEnabled());
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("EKMEK"));
    EXPECT_TRUE(child<QComboBox>("urunAdi")->currentText().isEmpty());

    // Customer mode: the name found becomes the sale's customer.
    keyboard = openFromScreen("sSpeedButton19", "FormKlavye");
    ASSERT_TRUE(keyboard);
    for (const char* key : {"A", "H", "M"})
        tapKey(keyboard, QString::fromLatin1(key));
    // "AHM" finds Ahmet Şahin although its letters differ in case, so the search ignores letter
    // case.
    EXPECT_EQ(child<QComboBox>("comboMusteriAdi")->currentText(), QStringLiteral("Ahmet Şahin"));
    // The box shows the name, but the sale's number waits for KAPAT.
    EXPECT_EQ(screen.sale().customerNo(), 0) << "nothing is confirmed while typing";
    tapKey(keyboard, QStringLiteral("KAPAT"));
    flushDeletes();
    EXPECT_TRUE(m_screen->isEnabled());
    EXPECT_EQ(screen.sale().customerNo(), ahmet);

    // A text that names no customer empties the box when the keyboard closes.
    keyboard = openFromScreen("sSpeedButton19", "FormKlavye");
    ASSERT_TRUE(keyboard);
    for (const char* key : {"X", "Q"})
        tapKey(keyboard, QString::fromLatin1(key));
    // A text that names no one stays in the box while typing.
    EXPECT_EQ(child<QComboBox>("comboMusteriAdi")->currentText(), QStringLiteral("XQ"));
    tapKey(keyboard, QStringLiteral("KAPAT"));
    flushDeletes();
    // On closing, the box is emptied and no customer is set.
    EXPECT_TRUE(child<QComboBox>("comboMusteriAdi")->currentText().isEmpty());
    EXPECT_EQ(screen.sale().customerNo(), 0);
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
}

TEST_F(SaleScreenWindows, PriceCheckShowsThePriceWindowInsteadOfALine)
{
    addProduct(QStringLiteral("ÇİKOLATA"), "77", 125000);
    showWired();
    press("sSpeedButton18"); // Fiyat Gör
    // Price check is armed by the button before the scan.
    scan(QStringLiteral("77"));

    QWidget* window = topLevel(QStringLiteral("FormFiyatGor"));
    ASSERT_TRUE(window);
    // The scan opens the price window, with the screen disabled under it.
    EXPECT_FALSE(m_screen->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("UrunAdi"))->text(), QStringLiteral("ÇİKOLATA"));
    // 125000 shows as 12,50.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("UrunFiyati"))->text(), QStringLiteral("12,50"));
    EXPECT_EQ(child<QLineEdit>("seriNumarasi")->text(), QStringLiteral("77")) << "the barcode stays while shown";
    // No line is added.
    EXPECT_EQ(grid()->model()->rowCount(), 0);

    tap(window, "sBitBtn1");
    // Closing the window empties the box.
    expectBackOnTheScreen("FormFiyatGor");
    EXPECT_TRUE(child<QLineEdit>("seriNumarasi")->text().isEmpty());
    EXPECT_EQ(grid()->model()->rowCount(), 0);

    // The check was for one article: the next scan sells.
    scan(QStringLiteral("77"));
    // The check applied to one scan only.
    EXPECT_EQ(grid()->model()->rowCount(), 1);
}

TEST_F(SaleScreenWindows, AScannedBarcodeTypedAsTheLineQuantityIsRefusedWithItsLimit)
{
    // 20000000 in ten-thousandths is 2.000,00.
    addProduct(QStringLiteral("TELEVİZYON"), "8690000000001", 20000000); // 2.000,00
    showWired();
    scan(QStringLiteral("8690000000001"));
    ASSERT_EQ(total(), QStringLiteral("2.000,00"));

    QWidget* keypad = openFromScreen("sSpeedButton23", "FormTUTARGIR");
    ASSERT_TRUE(keypad);
    // The barcode goes into the keypad's edit, as a scanner would type it if the keypad had the
    // focus.
    QTest::keyClicks(keypad->findChild<QLineEdit*>(QStringLiteral("sEdit1")), QStringLiteral("8690000000001"));
    tap(keypad, "Label3"); // TAMAM
    // TAMAM refuses the quantity and states its limit.
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Miktar en fazla 99.999 olabilir.")});
    // VAZGEÇ closes the keypad.
    tap(keypad, "Label7"); // VAZGEÇ
    expectBackOnTheScreen("FormTUTARGIR");

    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 2), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("2.000,00"));
    EXPECT_EQ(total(), QStringLiteral("2.000,00"));
    // BirimAdedi stays at 10000, which is one unit.
    EXPECT_EQ(scalar("SELECT BirimAdedi FROM GeciciSatilanUrunler").toLongLong(), 10000);
}

TEST_F(SaleScreenWindows, AnEmptiedCustomerBoxChargesNobodyAndCreditIsRefused)
{
    const qint64 ahmet = addCustomer(QStringLiteral("Ahmet Şahin"));
    // Every customer starts owing 500000, so an unwanted credit sale would show in the sum.
    exec(QStringLiteral("UPDATE Musteriler SET ToplamBorc = 500000"));
    addProduct(QStringLiteral("EKMEK"), "12", 125000);
    SettingsStore().setValue(QStringLiteral("VeresiyeSatisFisi"), QStringLiteral("4")); // no receipt
    TFormUrunSatis& screen = showWired();
    auto* customerBox = child<QComboBox>("comboMusteriAdi");
    scan(QStringLiteral("12"));

    struct Case
    {
        const char* how;
        // Empties the customer box in the case's own way.
        std::function<void()> emptyTheBox;
    };
    const Case cases[] = {
        {"by keys",
         [&] {
             customerBox->lineEdit()->setFocus();
             customerBox->lineEdit()->selectAll();
             // Select all, then Backspace, in the box's line edit.
             QTest::keyClick(customerBox->lineEdit(), Qt::Key_Backspace);
         }},
        {"on the on-screen keyboard, closed with nothing typed",
         [&] {
             QWidget* keyboard = openFromScreen("sSpeedButton19", "FormKlavye");
             ASSERT_TRUE(keyboard);
             tapKey(keyboard, QStringLiteral("A"));
             // "A" alone finds Ahmet Şahin.
             EXPECT_EQ(customerBox->currentText(), QStringLiteral("Ahmet Şahin"));
             // SİL takes the letter back, so the keyboard closes with nothing typed.
             tapKey(keyboard, QStringLiteral("SİL"));
             tapKey(keyboard, QStringLiteral("KAPAT"));
             flushDeletes();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts by choosing Ahmet from the customer list, so that a customer is set.
        QWidget* list = openFromScreen("sSpeedButton16", "FormCARI_LISTESI");
        ASSERT_TRUE(list);
        doubleClickRow(list->findChild<QTableView*>(QStringLiteral("DBGrid1")), 0);
        expectBackOnTheScreen("FormCARI_LISTESI");
        ASSERT_EQ(screen.sale().customerNo(), ahmet);
        QWidget* pad = openFromScreen("VeresiyeSatis", "FormARATOPLAM");
        ASSERT_TRUE(pad);
        // The subtotal shows his name.
        EXPECT_EQ(pad->findChild<QLabel*>(QStringLiteral("LabelMusteriAdi"))->text(),
                  QStringLiteral("Müşteri Adı : Ahmet Şahin"));
        tap(pad, "Label11"); // ÇIKIŞ
        expectBackOnTheScreen("FormARATOPLAM");

        c.emptyTheBox();
        // Emptying the box drops the customer number, not just the shown name.
        EXPECT_TRUE(customerBox->currentText().isEmpty());
        EXPECT_EQ(screen.sale().customerNo(), 0);

        pad = openFromScreen("VeresiyeSatis", "FormARATOPLAM");
        ASSERT_TRUE(pad);
        // The subtotal now shows no name.
        EXPECT_EQ(pad->findChild<QLabel*>(QStringLiteral("LabelMusteriAdi"))->text(), QStringLiteral("Müşteri Adı : "));
        tap(pad, "Label3"); // VERESİYE
        // VERESİYE is refused with a request to choose a customer first.
        EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("Lütfen Önce Müşteriyi Seçiniz.")});
        tap(pad, "Label11");
        expectBackOnTheScreen("FormARATOPLAM");
        // No sale is written, and the debts stay at 500000.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Satislar").toInt(), 0);
        EXPECT_EQ(scalar("SELECT SUM(ToplamBorc) FROM Musteriler").toLongLong(), 500000);
        // The line stays in the cart.
        EXPECT_EQ(grid()->model()->rowCount(), 1);
        // Cleared so that the next case's prompts start empty.
        prompt().clear();
    }
}

TEST_F(SaleScreenWindows, CustomerNamesResolveWithoutLetterCaseAndASharedNameAsksForTheList)
{
    const qint64 ayse = addCustomer(QStringLiteral("Ayşe Yılmaz"));
    addCustomer(QStringLiteral("Mehmet Öz"));
    // Two customers whose names differ only in letter case.
    addCustomer(QStringLiteral("MEHMET ÖZ"));
    TFormUrunSatis& screen = showWired();
    auto* customerBox = child<QComboBox>("comboMusteriAdi");

    customerBox->setEditText(QStringLiteral("ayşe yılmaz"));
    screen.comboMusteriAdiChange();
    // The lower-case text resolves to Ayşe Yılmaz, the box takes the stored spelling, and no
    // prompt is shown.
    EXPECT_EQ(customerBox->currentText(), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(screen.sale().customerNo(), ayse);
    EXPECT_TRUE(prompt().shown().isEmpty());

    customerBox->setEditText(QStringLiteral("mehmet öz"));
    screen.comboMusteriAdiChange();
    // Two matches that differ only in case give this message instead of a choice.
    EXPECT_EQ(prompt().texts(),
              QStringList{QStringLiteral("Bu adla birden fazla müşteri kayıtlı. Lütfen müşteriyi \"Cari Listesi\"nden "
                                         "seçiniz.")});
    // The typed text stays, and no customer is set.
    EXPECT_EQ(customerBox->currentText(), QStringLiteral("mehmet öz"));
    EXPECT_EQ(screen.sale().customerNo(), 0);
}

TEST_F(SaleScreenWindows, ThePostedDiscountIsAlwaysTheOneTheBoxShows)
{
    addProduct(QStringLiteral("SU"), "1", 500000); // 50,00
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
    showWired();
    auto* discount = child<QLineEdit>("indirim");
    // The box starts at "0,00".
    ASSERT_EQ(discount->text(), QStringLiteral("0,00"));
    scan(QStringLiteral("1"));

    // The starting "0,00" gives way to the first key.
    QTest::keyClicks(discount, QStringLiteral("2"));
    // The first key replaces the "0,00" rather than adding to it.
    EXPECT_EQ(discount->text(), QStringLiteral("2"));
    // 50,00 − 2 = 48,00.
    EXPECT_EQ(total(), QStringLiteral("48,00"));

    // A key that would make the discount more than the cart is taken back out of the box.
    discount->clear();
    QTest::keyClicks(discount, QStringLiteral("100"));
    // "1" and "10" are taken; "100" would exceed the 50,00 cart, so the message shows and the last
    // "0" is taken back, leaving 10 and a total of 40,00.
    EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("İndirim toplam tutardan büyük olamaz.")});
    EXPECT_EQ(discount->text(), QStringLiteral("10"));
    EXPECT_EQ(total(), QStringLiteral("40,00"));

    press("NakitSatis");
    // Kazanc is written as 100000, the box's 10 in ten-thousandths, and ToplamTutar as 400000,
    // which is 50,00 − 10,00.
    EXPECT_EQ(scalar("SELECT Kazanc FROM Satislar").toLongLong(), 100000);
    EXPECT_EQ(scalar("SELECT ToplamTutar FROM Satislar").toLongLong(), 400000);
}

TEST_F(SaleScreenWindows, ACartChangeBelowTheDiscountTakesTheDiscountOff)
{
    addProduct(QStringLiteral("ÇAY"), "1", 100000);   // 10,00
    addProduct(QStringLiteral("ŞEKER"), "2", 700000); // 70,00
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("4"));
    showWired();
    auto* discount = child<QLineEdit>("indirim");
    // Clicks every row with the given name.
    const auto touch = [&](const QString& name) {
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            if (cell(row, 1) == name)
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                                  grid()->visualRect(grid()->model()->index(row, 1)).center());
        }
    };
    struct Case
    {
        const char* change;
        std::function<void()> lower;
        const char* total;
    };
    const Case cases[] = {
        {"the line deleted",
         [&] {
             // ŞEKER is touched and deleted, leaving ÇAY's 10,00, which is below the discount of
             // 50.
             touch(QStringLiteral("ŞEKER"));
             press("sSpeedButton5"); // SATIR SİL
         },
         "10,00"},
        {"the line's price lowered on the keypad",
         [&] {
             // ŞEKER's price is set to 5 on the keypad: 10,00 + 5,00 = 15,00, also below 50.
             touch(QStringLiteral("ŞEKER"));
             QWidget* keypad = openFromScreen("sSpeedButton22", "FormTUTARGIR");
             ASSERT_TRUE(keypad);
             tap(keypad, "Label5"); // 5
             tap(keypad, "Label3"); // TAMAM
         },
         "15,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from an emptied cart.
        press("sSpeedButton6"); // SATIŞ İPTAL
        scan(QStringLiteral("1"));
        scan(QStringLiteral("2"));
        QTest::keyClicks(discount, QStringLiteral("50"));
        // 10,00 + 70,00 = 80,00, less 50, gives 30,00.
        ASSERT_EQ(total(), QStringLiteral("30,00"));
        // Cleared so that only the change's message is seen.
        prompt().clear();

        c.lower();
        EXPECT_EQ(prompt().texts(), QStringList{QStringLiteral("İndirim yeni toplam tutardan büyük olduğu için "
                                                               "kaldırıldı. Gerekirse indirimi yeniden giriniz.")});
        // The discount box is emptied, and the label shows the new total.
        EXPECT_TRUE(discount->text().isEmpty());
        EXPECT_EQ(total(), QString::fromLatin1(c.total));
    }

    // A discount the new total still covers stays in its box; the label shows the plain total after a line
    // is added, as after any change of the cart, and the payment subtracts the box's discount.
    QTest::keyClicks(discount, QStringLiteral("5"));
    // After the last case the cart holds ÇAY at 10,00 and ŞEKER at 5,00: 15,00 − 5 = 10,00.
    EXPECT_EQ(total(), QStringLiteral("10,00"));
    scan(QStringLiteral("1"));
    // Another ÇAY makes 25,00; the label shows it without taking off the 5 still in the box.
    EXPECT_EQ(total(), QStringLiteral("25,00"));
    EXPECT_EQ(discount->text(), QStringLiteral("5"));
    press("NakitSatis");
    // Payment takes off the box's discount: ToplamTutar 200000 is 25,00 − 5,00, and Kazanc is
    // 50000, the 5,00.
    EXPECT_EQ(scalar("SELECT ToplamTutar FROM Satislar").toLongLong(), 200000);
    EXPECT_EQ(scalar("SELECT Kazanc FROM Satislar").toLongLong(), 50000);
}
