#pragma once

#include "platform/ui/ToolWindow.h"

namespace karven {

class CashierSale;
class ClickLabel;

// "BEKLEMEYE AL/ÇEK": the three parking slots. A free slot parks the cart, an occupied one brings its
// cart back (asking first when the cart has lines). Each park and recall is one transaction.
class TFormBeklemeyeAlma : public ToolWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1024;

    // "MÜŞTERİ\r\nBEKLET": with an empty cart and nothing parked shows "Beklemeye Alınacak Ürünler Listesi
    // Boş." and opens nothing (the caller focuses the barcode box); with every slot occupied and lines in
    // the cart first tells the cashier that no slot is free; otherwise (and then) opens the window over
    // saleScreen. It deletes itself when closed.
    static TFormBeklemeyeAlma* open(CashierSale& sale, QWidget* saleScreen);

    TFormBeklemeyeAlma(CashierSale& sale, QWidget* saleScreen);

    void beklemeBtnClick() { slotPressed(1); }
    void beklemeBtn2Click() { slotPressed(2); }
    void beklemeBtn3Click() { slotPressed(3); }
    void BitBtn1Click();

signals:
    // The cart went into slot; the cashier's sale is already cleared (cart, discount, customer, multiplier).
    // The sale screen resets its boxes and captions its parking button "BEKLEYEN\r\nÇEK".
    void parked(int slot);
    // The slot's lines are the cart now and the total is recounted: the sale screen re-reads its grid and
    // focuses the barcode box.
    void recalled(int slot);

private:
    void slotPressed(int slot);
    void showSlots();

    CashierSale& m_sale;
    // Per slot: number, action and amount labels.
    ClickLabel* m_number[3] = {};
    ClickLabel* m_action[3] = {};
    ClickLabel* m_amount[3] = {};
};

} // namespace karven
