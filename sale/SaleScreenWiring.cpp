#include "sale/SaleScreenWiring.h"

#include "catalogue/UnitCARI_LISTESI.h"
#include "catalogue/UnitURUN_LISTESI.h"
#include "platform/ui/Guarded.h"
#include "sale/UnitBeklemeyeAl.h"
#include "sale/UnitFiyatGor.h"
#include "sale/UnitFiyatlaSat.h"
#include "sale/UnitKlavye.h"
#include "sale/UnitTUTARGIR.h"
#include "sale/UnitUrunSatis.h"
#include "sale/UnitUrunSatisWidgets.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ParkedCarts.h"

#include <QComboBox>
#include <QLineEdit>

namespace karven {

// The windows change the cart through the cashier's sale, whose cartChanged() re-reads the grid with the
// newest line current; here the screen only takes the focus back or resets what a window asks. A friend of
// the screen, so the screen needs no public hook for each box and handler a window touches.
class SaleScreenWiring
{
public:
    static void openAmountKeypad(TFormUrunSatis& screen, AmountKind kind);
    static void openParking(TFormUrunSatis& screen);
    static void openFreePriceSale(TFormUrunSatis& screen);
    static void openProductList(TFormUrunSatis& screen);
    static void openCustomerList(TFormUrunSatis& screen);
    static void openKeyboard(TFormUrunSatis& screen, const QString& box);
    static void showPrice(TFormUrunSatis& screen, const QString& name, Currency price);

private:
    static void setBoxText(TFormUrunSatis& screen, KeyboardMode mode, const QString& text);
    static void confirmBox(TFormUrunSatis& screen, KeyboardMode mode, const QString& text);
};

void SaleScreenWiring::openAmountKeypad(TFormUrunSatis& screen, AmountKind kind)
{
    TFormTUTARGIR* keypad = TFormTUTARGIR::open(screen.sale(), screen.currentLineNumber(), kind, &screen);
    if (!keypad) {
        screen.focusBarcode(); // the empty cart was reported
        return;
    }
    connectGuarded(keypad, &TFormTUTARGIR::closed, &screen, [&screen] { screen.focusBarcode(); });
}

void SaleScreenWiring::openParking(TFormUrunSatis& screen)
{
    TFormBeklemeyeAlma* window = TFormBeklemeyeAlma::open(screen.sale(), &screen);
    if (!window) {
        screen.focusBarcode(); // nothing to park was reported
        return;
    }
    connectGuarded(window, &TFormBeklemeyeAlma::parked, &screen, [&screen] {
        // The boxes are reset as "SATIŞ İPTAL" resets them; the button then tells that a cart waits.
        screen.ButtonSilClick(nullptr);
        screen.m_parkingButton->setCaption(ParkedCarts::recallCaption());
    });
    connectGuarded(window, &TFormBeklemeyeAlma::recalled, &screen, [&screen] { screen.focusBarcode(); });
    connectGuarded(window, &TFormBeklemeyeAlma::closed, &screen, [&screen] {
        // With every slot free again nothing waits to be called back.
        if (ParkedCarts(screen.m_db).allFree())
            screen.m_parkingButton->setCaption(ParkedCarts::buttonCaption());
        screen.focusBarcode();
    });
}

void SaleScreenWiring::openFreePriceSale(TFormUrunSatis& screen)
{
    TFormFiyatlaSat* window = TFormFiyatlaSat::open(screen.sale(), &screen);
    connectGuarded(window, &TFormFiyatlaSat::closed, &screen, [&screen] { screen.focusBarcode(); });
}

void SaleScreenWiring::openProductList(TFormUrunSatis& screen)
{
    TFormURUN_LISTESI* list = TFormURUN_LISTESI::open(screen.m_db, TFormURUN_LISTESI::Mode::Sale, &screen);
    // Added as from any other path: announced, the barcode box emptied and focused.
    connectGuarded(list, &TFormURUN_LISTESI::productChosen, &screen,
                   [&screen](qint64 urunNo) { screen.listedengelenUrunClick(urunNo); });
}

void SaleScreenWiring::openCustomerList(TFormUrunSatis& screen)
{
    TFormCARI_LISTESI* list = TFormCARI_LISTESI::open(screen.m_db, &screen);
    connectGuarded(list, &TFormCARI_LISTESI::customerChosen, &screen,
                   [&screen](qint64 musteriNo, const QString& adiSoyadi) {
                       // Set from code, the box's own name resolution (run on user edits) stays out of it.
                       screen.comboMusteriAdi->setEditText(adiSoyadi);
                       screen.m_sale->setCustomer(musteriNo, adiSoyadi);
                       screen.focusBarcode();
                   });
}

// Writes a box's text as the keyboard shows it. Text set from code runs none of the box's handlers (they
// listen to keys and user edits only).
void SaleScreenWiring::setBoxText(TFormUrunSatis& screen, KeyboardMode mode, const QString& text)
{
    switch (mode) {
    case KeyboardMode::Barcode:
        screen.seriNumarasi->setText(text);
        return;
    case KeyboardMode::ProductName:
        screen.urunAdi->setEditText(text);
        return;
    case KeyboardMode::Customer:
        screen.comboMusteriAdi->setEditText(text);
        return;
    }
}

// The box's own confirmation, as Enter (or the customer box's resolution) runs it.
void SaleScreenWiring::confirmBox(TFormUrunSatis& screen, KeyboardMode mode, const QString& text)
{
    setBoxText(screen, mode, text);
    switch (mode) {
    case KeyboardMode::Barcode:
        screen.seriNumarasiKeyDown(Qt::Key_Return);
        return;
    case KeyboardMode::ProductName:
        screen.urunAdiKeyDown(Qt::Key_Return);
        screen.urunAdi->setEditText(QString());
        return;
    case KeyboardMode::Customer:
        screen.comboMusteriAdiChange();
        return;
    }
}

void SaleScreenWiring::openKeyboard(TFormUrunSatis& screen, const QString& box)
{
    KeyboardMode mode;
    if (box == screen.seriNumarasi->objectName())
        mode = KeyboardMode::Barcode;
    else if (box == screen.urunAdi->objectName())
        mode = KeyboardMode::ProductName;
    else if (box == screen.comboMusteriAdi->objectName())
        mode = KeyboardMode::Customer;
    else
        return;
    TFormKlavye* keyboard = TFormKlavye::open(mode, screen.m_db, &screen);
    connectGuarded(keyboard, &TFormKlavye::boxTextChanged, &screen,
                   [&screen](KeyboardMode m, const QString& text) { setBoxText(screen, m, text); });
    connectGuarded(keyboard, &TFormKlavye::confirmed, &screen,
                   [&screen](KeyboardMode m, const QString& text) { confirmBox(screen, m, text); });
}

void SaleScreenWiring::showPrice(TFormUrunSatis& screen, const QString& name, Currency price)
{
    TFormFiyatGor* window = TFormFiyatGor::open(name, price, &screen);
    connectGuarded(window, &TFormFiyatGor::closed, &screen, [&screen] {
        screen.seriNumarasi->clear();
        screen.focusBarcode();
    });
}

void connectSaleScreenWindows(TFormUrunSatis& screen)
{
    SaleScreenOpeners& openers = screen.openers();
    TFormUrunSatis* s = &screen;
    using W = SaleScreenWiring;
    openers.productList = [s] { W::openProductList(*s); };
    openers.customerList = [s] { W::openCustomerList(*s); };
    openers.quantityKeypad = [s] { W::openAmountKeypad(*s, AmountKind::Quantity); };
    openers.priceKeypad = [s] { W::openAmountKeypad(*s, AmountKind::Price); };
    openers.parking = [s] { W::openParking(*s); };
    openers.freePriceSale = [s] { W::openFreePriceSale(*s); };
    openers.keyboard = [s](const QString& box) { W::openKeyboard(*s, box); };
    openers.showPrice = [s](const QString& name, Currency price) { W::showPrice(*s, name, price); };
}

} // namespace karven
