/*
 * Implements Currency's conversions and arithmetic on a raw integer holding Scale units per whole
 * (four decimal places, as fromDecimalText reads them). Products and ratios are computed in 128
 * bits and rounded half to even before being narrowed back to 64 bits. A result that does not fit
 * throws CurrencyOverflow, as does a double beyond the range.
 */
#include "platform/Currency.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace karven {

namespace {

__extension__ typedef __int128 Int128;

qint64 narrowed(Int128 value)
{
    if (value > Int128(std::numeric_limits<qint64>::max()) || value < Int128(std::numeric_limits<qint64>::min()))
        throw CurrencyOverflow();
    return qint64(value);
}

// Divides with the quotient rounded to nearest, halves to even.
qint64 divideHalfEven(Int128 numerator, Int128 denominator)
{
    // Moving the sign to the numerator makes the quotient and remainder follow only the
    // numerator's sign.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Int128 quotient = numerator / denominator;
    Int128 remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const Int128 twice = remainder * 2;
    const bool negative = numerator < 0;
    // For 7/2 the quotient is 3 and twice the remainder equals 2; 3 is odd, so the result is 4.
    // For -5/2 the quotient truncates to -2, which is even, so it stays -2.
    if (twice > denominator || (twice == denominator && (quotient % 2 != 0)))
        quotient += negative ? -1 : 1;
    return narrowed(quotient);
}

} // namespace

CurrencyOverflow::CurrencyOverflow()
    : std::overflow_error("Tutar, programın hesaplayabileceği en büyük değeri aşıyor; işlem yapılmadı.")
{
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Currency();
    // long double keeps the product exact enough that only the intended rounding happens.
    const long double scaled = static_cast<long double>(value) * Scale;
    // The rounding mode is forced for nearbyintl and then restored, leaving the caller's mode
    // unchanged. For example, 1.23456 scales to about 12345.6 and rounds to 12346.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyintl(scaled);
    std::fesetround(previous);
    // 2^63 is exact in long double; anything from there on does not fit.
    constexpr long double Limit = 9223372036854775808.0L;
    if (rounded >= Limit || rounded < -Limit)
        throw CurrencyOverflow();
    return Currency(static_cast<qint64>(rounded));
}

Currency Currency::fromDecimalText(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 units = 0;
    int intDigits = 0;
    // Only ASCII digits count. More than 14 integer digits or 4 fraction digits makes the text
    // invalid, which keeps units * Scale within qint64.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        if (++intDigits > 14)
            return Currency();
        units = units * 10 + (t[i].unicode() - '0');
        ++i;
    }
    qint64 fraction = 0;
    int fracDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            if (++fracDigits > 4)
                return Currency();
            fraction = fraction * 10 + (t[i].unicode() - '0');
            ++i;
        }
    }
    // Rejects trailing characters and texts with no digits, such as "", "-" or "."; "5." and ".5"
    // pass.
    if (i != t.size() || (intDigits == 0 && fracDigits == 0))
        return Currency();
    for (int k = fracDigits; k < 4; ++k)
        fraction *= 10;
    const qint64 raw = units * Scale + fraction;
    if (ok)
        *ok = true;
    return Currency(negative ? -raw : raw);
}

QString Currency::toDecimalText() const
{
    const bool negative = m_raw < 0;
    // Negating m_raw + 1 avoids overflow for the smallest qint64.
    const quint64 magnitude = negative ? quint64(-(m_raw + 1)) + 1 : quint64(m_raw);
    QString text = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::roundedToKurus() const
{
    const qint64 step = Scale / 100;
    qint64 q = m_raw / step;
    const qint64 r = m_raw % step;
    // Half a kuruş rounds away from zero. With step 100, raw 150 gives 200 and -150 gives -200,
    // since the division truncates toward zero.
    if (r * 2 >= step)
        ++q;
    else if (r * 2 <= -step)
        --q;
    return Currency(q * step);
}

Currency Currency::multipliedBy(Currency factor) const
{
    return Currency(divideHalfEven(Int128(m_raw) * factor.m_raw, Scale));
}

Currency Currency::scaledBy(qint64 numerator, qint64 denominator) const
{
    Q_ASSERT(denominator != 0);
    return Currency(divideHalfEven(Int128(m_raw) * numerator, denominator));
}

} // namespace karven
