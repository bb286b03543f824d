#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <cstdint>
#include <stdexcept>

namespace karven {

// A result that a Currency cannot hold. Arithmetic never wraps: it throws this instead, and the guarded
// handler shows its Turkish text. Amounts a user types are held far below this by AmountBounds.
class CurrencyOverflow : public std::overflow_error
{
public:
    CurrencyOverflow();
};

// An exact amount with four decimals, stored as whole ten-thousandths, like a Jet currency field.
// Money and four-place quantities never travel as double between reading and writing.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromUnits(qint64 units)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw))
            throw CurrencyOverflow();
        return Currency(raw);
    }
    // Nearest ten-thousandth, halves to even (as Jet converts a double into a currency field); a value
    // beyond the range throws CurrencyOverflow.
    static Currency fromDouble(double value);
    // Exact decimal text with "." as separator and at most four decimals ("-12.3456", "7", "0.5");
    // anything else sets ok to false.
    static Currency fromDecimalText(const QString& text, bool* ok = nullptr);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // "-12.3456" style text with the decimals that are not zero (at least none): for logs and tests.
    QString toDecimalText() const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // Rounded to 0,01, halves away from zero: the rounding of amounts shown and charged.
    Currency roundedToKurus() const;
    // this × factor, the exact product rounded to four decimals, halves to even.
    Currency multipliedBy(Currency factor) const;
    // this × numerator / denominator, rounded to four decimals, halves to even. denominator must not be 0.
    Currency scaledBy(qint64 numerator, qint64 denominator) const;

    // Every operation below throws CurrencyOverflow where the exact result does not fit.
    constexpr Currency operator-() const
    {
        qint64 raw = 0;
        if (__builtin_sub_overflow(qint64(0), m_raw, &raw))
            throw CurrencyOverflow();
        return Currency(raw);
    }
    constexpr Currency operator+(Currency o) const
    {
        qint64 raw = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &raw))
            throw CurrencyOverflow();
        return Currency(raw);
    }
    constexpr Currency operator-(Currency o) const
    {
        qint64 raw = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &raw))
            throw CurrencyOverflow();
        return Currency(raw);
    }
    constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

} // namespace karven
