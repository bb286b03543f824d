/*
 * Keeps the checkout pad's figures consistent with each other. The discount text drives the
 * discount, the general total and, through takeGeneralTotalAsCash, the cash, while the cash text
 * drives only the cash. change() is worked out on each call, not stored. The two discount buttons
 * turn the step counter into a discount text, so their result takes the same path as typed input.
 */
#include "sale/logic/SubtotalPad.h"

#include "platform/Formats.h"

namespace karven {

namespace {

std::optional<Currency> amountOf(const QString& text)
{
    return parseAmount(text);
}

} // namespace

SubtotalPad::SubtotalPad(Currency amount, const QString& discountText) : m_amount(amount)
{
    setDiscountText(discountText);
}

std::optional<Currency> SubtotalPad::change() const
{
    // An empty cash box counts as zero change, not as unknown.
    if (m_cashText.isEmpty())
        return Currency();
    if (!m_cash || !m_generalTotal)
        return std::nullopt;
    return *m_cash - *m_generalTotal;
}

QString SubtotalPad::amountText() const
{
    return moneyText(m_amount);
}

QString SubtotalPad::generalTotalText() const
{
    return m_generalTotal ? moneyText(*m_generalTotal) : QString();
}

QString SubtotalPad::changeText() const
{
    const std::optional<Currency> value = change();
    return value ? moneyText(*value) : QString();
}

void SubtotalPad::setDiscountText(const QString& text)
{
    m_discountText = text;
    // An empty discount counts as zero; any other text that parseAmount refuses leaves both the
    // discount and the general total nullopt.
    m_discount = text.isEmpty() ? std::optional<Currency>(Currency()) : amountOf(text);
    m_generalTotal = m_discount ? std::optional<Currency>(m_amount - m_discount->roundedToKurus()) : std::nullopt;
    // Every change of the discount takes the cash back to what is now to pay.
    takeGeneralTotalAsCash();
}

void SubtotalPad::setCashText(const QString& text)
{
    m_cashText = text;
    m_cash = amountOf(text);
}

void SubtotalPad::leaveCash()
{
    if (m_cashText.isEmpty())
        takeGeneralTotalAsCash();
}

void SubtotalPad::takeGeneralTotalAsCash()
{
    m_cashText = generalTotalText();
    // The cash takes the exact total, while its text is only the rounded money text.
    m_cash = m_generalTotal;
}

void SubtotalPad::stepUp()
{
    m_step = m_step.value_or(0) + 1;
}

void SubtotalPad::stepDown()
{
    // Stepping down from empty gives 0, not -1.
    m_step = m_step ? *m_step - 1 : 0;
}

SaleResult SubtotalPad::percentDiscount()
{
    if (!m_step)
        return SaleResult::refused(QStringLiteral("artı eksi olarak, Lütfen % Değer Giriniz"));
    // E.g. step 15 on an amount of 200,00 puts 30,00 into the discount entry.
    setDiscountText(moneyText(m_amount.scaledBy(*m_step, 100).roundedToKurus()));
    return SaleResult::success();
}

SaleResult SubtotalPad::amountDiscount()
{
    if (!m_step)
        return SaleResult::refused(QStringLiteral("artı eksi olarak, Lütfen Değer Giriniz"));
    // A negative step is allowed: e.g. step -5 gives a discount of -5 lira, which raises the
    // general total by 5.
    setDiscountText(moneyText(Currency::fromUnits(*m_step)));
    return SaleResult::success();
}

} // namespace karven
