#pragma once

#include "platform/Currency.h"
#include "platform/ui/ToolWindow.h"
#include "sale/logic/AmountEntry.h"

class QLineEdit;

namespace karven {

class CashierSale;
class SaleKeyPanel;

// "TUTAR GİR": the amount keypad of the sale screen's "SATIR\r\nMIKTAR" and "SATIR\r\nFIYAT". It sets the
// quantity or the unit price of one cart line through the cashier's sale (which recounts the total) and
// closes; the sale screen stays disabled while it is open.
class TFormTUTARGIR : public ToolWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1335;

    // The sale screen's button: with an empty cart shows "Satılacak Ürünler Listesi Boş." and opens
    // nothing (the caller focuses the barcode box); otherwise opens the keypad for the line urunSatisNo
    // (the grid's current line) over saleScreen and returns it. It deletes itself when closed.
    static TFormTUTARGIR* open(CashierSale& sale, qint64 urunSatisNo, AmountKind kind, QWidget* saleScreen);

    TFormTUTARGIR(CashierSale& sale, qint64 urunSatisNo, AmountKind kind, QWidget* saleScreen);

    AmountKind kind() const { return m_kind; }

    // Keys: digits and "," append, "SİL" takes the last character off, "TAMAM" applies, "VAZGEÇ" closes.
    void appendKey(const QString& text);
    void Label14Click();
    void Label3Click();
    void Label7Click();

signals:
    // The line now has this quantity or unit price; emitted before the keypad closes (closed() follows).
    void applied(karven::AmountKind kind, karven::Currency value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CashierSale& m_sale;
    qint64 m_urunSatisNo;
    AmountKind m_kind; // Miktardangeldi / Fiyattangeldi

    QLineEdit* sEdit1 = nullptr;
};

} // namespace karven
