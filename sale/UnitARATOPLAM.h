#pragma once

#include "data/SaleStore.h"
#include "platform/ui/ToolWindow.h"
#include "sale/logic/SubtotalPad.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace karven {

class CashierSale;

// "ARA TOPLAM", the checkout pad: the amount before any discount, the discount (prefilled with the sale
// screen's), the general total, cash received and change, and the three payments. It hands its discount
// to the sale and pays exactly the general total it shows. Not modal; the sale screen is disabled while
// it is open.
class TFormARATOPLAM : public ToolWindow
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 1227;
    // Runs the payment of the given type (the sale screen's NakitSatisClick, KartliSatisClick,
    // veresiyeSatisGizliClick). Empty = SalePayment::pay on the sale with saleScreen as opener.
    using PaymentCall = std::function<void(PaymentType)>;

    TFormARATOPLAM(CashierSale& sale, QWidget* saleScreen, PaymentCall payment = {});

    // VeresiyeSatisClick: the empty-cart test, then a new window shown over the sale screen. nullptr
    // (after the message) when the cart is empty.
    static TFormARATOPLAM* open(CashierSale& sale, QWidget* saleScreen, PaymentCall payment = {});

    // Handlers, by the names of the keys they serve.
    void keypad(const QString& key); // Label426Click .. Label13Click: "0".."9" and ","
    void Label14Click();             // "SİL"
    void sEdit1Click();              // keypad writes into the discount entry
    void sEdit2Click();              // keypad writes into the cash box
    void sEdit1Change();
    void sEdit2Change();
    void sEdit2Exit();
    void Label17Click(); // "-"
    void Label18Click(); // "+"
    void Label15Click(); // "% İNDİRİM"
    void Label19Click(); // "TL İNDİRİM"
    void Label7Click();  // "NAKİT"
    void Label20Click(); // "KART"
    void Label3Click();  // "VERESİYE"
    void Label11Click(); // "ÇIKIŞ"

    // Key filter of the discount entry and the cash box: digits and backspace; "," once, not first.
    static bool acceptsKey(const QString& boxText, QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void complete(PaymentType type);
    // Writes the pad's figures into the boxes.
    void showPad();
    QLineEdit* keypadBox() const;

    CashierSale& m_sale;
    QPointer<QWidget> m_saleScreen;
    PaymentCall m_payment;
    SubtotalPad m_pad;

    QLineEdit* sEdit6 = nullptr;                    // TUTAR
    QLineEdit* sEdit1 = nullptr;                    // İNDİRİM
    QLineEdit* sEdit4 = nullptr;                    // GENEL TOPLAM
    QLineEdit* sEdit2 = nullptr;                    // NAKİT (received)
    QLineEdit* sEdit3 = nullptr;                    // PARA ÜSTÜ
    QLineEdit* sEdit7 = nullptr;                    // step counter
    QLabel* LabelMusteriAdi = nullptr;              // the customer a credit sale is charged to
    bool indirim = true;                            // the keypad writes into the discount entry
    bool nakit = false;                             // ... or into the cash box
    QHash<QLabel*, std::function<void()>> m_clicks; // the caption labels that work as keys
};

} // namespace karven
