#pragma once

#include "platform/Currency.h"
#include "sale/logic/CashierSale.h"

#include <QString>

#include <optional>

namespace karven {

// The figures of the checkout pad "ARA TOPLAM", held as amounts: the amount to pay, the discount entry, the
// general total, the cash received and the change, and the step counter of the two discount buttons. The
// window shows the texts below and hands its keys and typed texts here; it never reads a figure back out
// of a box.
class SubtotalPad
{
public:
    // amount: the sale's total before any discount; discountText: what the sale screen's discount box holds.
    SubtotalPad(Currency amount, const QString& discountText);

    Currency amount() const { return m_amount; }
    // The discount entry as typed; its value is nullopt while the text is no amount (a lone ",").
    QString discountText() const { return m_discountText; }
    std::optional<Currency> discount() const { return m_discount; }
    // Amount minus the discount rounded to 0,01; nullopt while the discount is no amount.
    std::optional<Currency> generalTotal() const { return m_generalTotal; }
    // The cash box as typed, and the change: cash minus general total (nullopt while either is no amount).
    QString cashText() const { return m_cashText; }
    std::optional<Currency> change() const;
    // The step counter as shown: empty at opening, then a whole number that may go below 0.
    QString stepText() const { return m_step ? QString::number(*m_step) : QString(); }

    // What the boxes show: money texts, empty where a figure is not an amount.
    QString amountText() const;
    QString generalTotalText() const;
    QString changeText() const;

    // The discount entry changed: the general total follows it, and the cash is reset to the general total.
    void setDiscountText(const QString& text);
    void setCashText(const QString& text);
    // Leaving an empty cash box puts the general total into it.
    void leaveCash();
    // "+" and "-": an empty counter becomes 1 or 0.
    void stepUp();
    void stepDown();
    // "% İNDİRİM" and "TL İNDİRİM": the counter as a percentage of the amount or as an amount in lira, into
    // the discount entry. Refused with a message (nothing changes) while the counter is empty.
    SaleResult percentDiscount();
    SaleResult amountDiscount();

private:
    void takeGeneralTotalAsCash();

    Currency m_amount;
    QString m_discountText;
    std::optional<Currency> m_discount;
    std::optional<Currency> m_generalTotal;
    QString m_cashText;
    // The cash received as an amount: what was typed, or exactly the general total when the pad put it there
    // (its text is rounded for showing; the change must not come from the rounding).
    std::optional<Currency> m_cash;
    std::optional<qint64> m_step;
};

} // namespace karven
