#pragma once

#include "platform/Currency.h"

#include <QString>

#include <functional>

namespace karven {

// What the sale screen asks of windows and services that live elsewhere (the main window, the product and
// customer lists, the keypads, the button menus). Whoever builds one of them plugs it in here; an opener
// that nobody plugged in tells the cashier so instead of doing nothing.
struct SaleScreenOpeners
{
    std::function<void()> productList;                // "Stok\r\nListesi" (BitBtn1Click)
    std::function<void()> customerList;               // "Cari\r\nListesi" (BitBtn2Click)
    std::function<void()> quantityKeypad;             // "SATIR\r\nMIKTAR" (sSpeedButton23Click)
    std::function<void()> priceKeypad;                // "SATIR\r\nFIYAT" (sSpeedButton22Click)
    std::function<void()> freePriceSale;              // "SERBEST\r\nSATIŞ" (sSpeedButton24Click)
    std::function<void()> parking;                    // "MÜŞTERİ\r\nBEKLET" (sSpeedButton25Click)
    std::function<void(const QString& box)> keyboard; // on-screen keyboard for a box, by its objectName
    std::function<void()> pageSettings;               // "PLU ADI-RENGİ DEĞİŞTİR" (R3Click)
    // The quick-sale button menu and the offer on an empty button; the argument is the button number.
    std::function<void(int button)> putProductOnButton;   // N1Click, and Yes to the offer
    std::function<void(int button)> takeProductOffButton; // N2Click
    std::function<void(int button)> addButtonPicture;     // R1Click
    std::function<void(int button)> removeButtonPicture;  // R2Click
    std::function<void(int button)> changeButtonColour;   // B1Click
    // The price of a barcode while the price check is on, in place of a cart line.
    std::function<void(const QString& name, Currency price)> showPrice;

    // The main window's part of closing the sale screen and of Esc.
    std::function<void()> rebuildLowStock;
    std::function<void()> closeActiveChildWindow;
    // A cashier's "KAPAT": the program ends once the handler has finished.
    std::function<void()> endProgram;
};

} // namespace karven
