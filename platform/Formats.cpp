#include "platform/Formats.h"

#include <charconv>
#include <cmath>
#include <string>

namespace karven {

namespace {

constexpr QChar ThousandsSeparator = QLatin1Char('.');
constexpr QChar DecimalSeparator = QLatin1Char(',');

// A number as 0.d1d2d3… × 10^exponent: the digits carry no leading or trailing zeros; no digits is zero.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;

    void stripTrailingZeros()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty()) {
            negative = false;
            exponent = 0;
        }
    }
};

// The double's exact value held to eighteen significant digits (nearest), as the original's
// float-to-text did before any rounding of its own.
DecimalDigits decimalOf(double value)
{
    DecimalDigits d;
    d.negative = std::signbit(value);
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    d.stripTrailingZeros();
    return d;
}

DecimalDigits decimalOf(Currency value)
{
    DecimalDigits d;
    d.negative = value.isNegative();
    const qint64 raw = value.raw();
    const quint64 magnitude = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    d.digits = std::to_string(magnitude);
    d.exponent = int(d.digits.size()) - 4;
    d.stripTrailingZeros();
    return d;
}

// Keeps at most `precision` significant digits and `decimals` decimals; the dropped part rounds away
// from zero from a half upwards.
void roundDigits(DecimalDigits& d, int precision, int decimals)
{
    const int keep = std::min(precision, d.exponent + decimals);
    if (int(d.digits.size()) <= keep)
        return;
    if (keep < 0) {
        d.digits.clear();
        d.stripTrailingZeros();
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9')
            d.digits[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++d.digits[std::size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    d.stripTrailingZeros();
}

// Digit at position `index` counted from the first digit of 0.d1d2…; zero outside the digits.
QChar digitAt(const DecimalDigits& d, int index)
{
    if (index < 0 || index >= int(d.digits.size()))
        return QLatin1Char('0');
    return QLatin1Char(d.digits[std::size_t(index)]);
}

QString fixedText(const DecimalDigits& d, int decimals, bool grouped)
{
    QString text;
    if (d.negative)
        text += QLatin1Char('-');
    if (d.exponent <= 0) {
        text += QLatin1Char('0');
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            if (grouped && i > 0 && (d.exponent - i) % 3 == 0)
                text += ThousandsSeparator;
            text += digitAt(d, i);
        }
    }
    if (decimals > 0) {
        text += DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(d, d.exponent + i);
    }
    return text;
}

// "1,23456789E10": first digit, the other significant digits after the separator, the exponent with
// at least `exponentDigits` digits.
QString exponentText(const DecimalDigits& d, int exponentDigits)
{
    QString text;
    if (d.negative)
        text += QLatin1Char('-');
    text += digitAt(d, 0);
    if (d.digits.size() > 1) {
        text += DecimalSeparator;
        text += QLatin1String(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
    }
    const int exponent = d.exponent - 1;
    text += QLatin1Char('E');
    if (exponent < 0)
        text += QLatin1Char('-');
    text += QString::number(std::abs(exponent)).rightJustified(exponentDigits, QLatin1Char('0'));
    return text;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Two decimals with grouping, or the exponent form when the integer part outgrows the precision.
QString groupedText(DecimalDigits d, int precision)
{
    constexpr int decimals = 2;
    roundDigits(d, precision, decimals);
    if (d.exponent > precision)
        return exponentText(d, decimals);
    return fixedText(d, decimals, true);
}

// Eighteen significant digits hold every amount a Currency can to the kuruş, so no shown amount differs from the
// stored one; below 100 000 000,00 that is the ten digits the shop always saw.
constexpr int MoneyPrecision = 18;
constexpr int GeneralPrecision = 15;

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

QString moneyText(double amount)
{
    if (!std::isfinite(amount))
        return nonFiniteText(amount);
    return groupedText(decimalOf(amount), MoneyPrecision);
}

QString moneyText(Currency amount)
{
    return groupedText(decimalOf(amount), MoneyPrecision);
}

QString reportNumberText(double value)
{
    return moneyText(value);
}

QString reportNumberText(Currency value)
{
    return moneyText(value);
}

std::optional<Currency> parseAmount(const QString& text, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == QLatin1Char('-');
    if (negative)
        ++i;

    // Integer digits, in groups of three after the first group when points are used.
    QString integer;
    qsizetype groupLength = 0;
    bool grouped = false;
    while (i < t.size()) {
        if (isAsciiDigit(t[i])) {
            integer += t[i];
            ++groupLength;
        } else if (t[i] == ThousandsSeparator) {
            const bool firstGroupOk = !grouped && groupLength >= 1 && groupLength <= 3;
            const bool laterGroupOk = grouped && groupLength == 3;
            if (!firstGroupOk && !laterGroupOk)
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
        ++i;
    }
    if (grouped && groupLength != 3)
        return std::nullopt;

    QString fraction;
    if (i < t.size() && t[i] == DecimalSeparator) {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i]))
            fraction += t[i++];
    }
    if (i != t.size() || (integer.isEmpty() && fraction.isEmpty()) || fraction.size() > 4)
        return std::nullopt;

    // Leading zeros are no digits of the value.
    qsizetype zeros = 0;
    while (zeros + 1 < integer.size() && integer[zeros] == QLatin1Char('0'))
        ++zeros;
    QString plain = integer.isEmpty() ? QStringLiteral("0") : integer.mid(zeros);
    if (!fraction.isEmpty())
        plain += QLatin1Char('.') + fraction;
    bool ok = false;
    const Currency value = Currency::fromDecimalText(plain, &ok);
    if (!ok) {
        // Only the number of integer digits is left to refuse a text that got this far.
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    return negative ? -value : value;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    DecimalDigits d = decimalOf(value);
    // Only the precision limits the digits; the decimals bound just has to stay out of the way.
    roundDigits(d, GeneralPrecision, GeneralPrecision + 400);
    if (d.digits.empty())
        return QStringLiteral("0");
    if (d.exponent > GeneralPrecision || d.exponent < -3)
        return exponentText(d, 0);
    return fixedText(d, std::max(0, int(d.digits.size()) - d.exponent), false);
}

QString numberText(Currency value)
{
    const DecimalDigits d = decimalOf(value);
    if (d.digits.empty())
        return QStringLiteral("0");
    return fixedText(d, std::max(0, int(d.digits.size()) - d.exponent), false);
}

// QDate/QTime format strings use the C locale for these digit-only forms.
QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

namespace {

// Qt's parsers also take one-digit fields for "dd"/"MM"; the stored and shown forms are fixed-width.
bool matchesPattern(const QString& text, QLatin1String pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool wantDigit = pattern[i] == QLatin1Char('9');
        if (wantDigit ? !isAsciiDigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

template <typename T> std::optional<T> validOrNothing(const T& value)
{
    if (!value.isValid())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QDate> parseDateText(const QString& text)
{
    if (!matchesPattern(text, QLatin1String("99.99.9999")))
        return std::nullopt;
    return validOrNothing(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")));
}

std::optional<QTime> parseTimeText(const QString& text)
{
    if (!matchesPattern(text, QLatin1String("99:99:99")))
        return std::nullopt;
    return validOrNothing(QTime::fromString(text, QStringLiteral("HH:mm:ss")));
}

QString isoDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString isoDateTime(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

std::optional<QDate> parseIsoDate(const QString& text)
{
    if (!matchesPattern(text, QLatin1String("9999-99-99")))
        return std::nullopt;
    return validOrNothing(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
}

std::optional<QDateTime> parseIsoDateTime(const QString& text)
{
    if (!matchesPattern(text, QLatin1String("9999-99-99 99:99:99")))
        return std::nullopt;
    const std::optional<QDate> date = parseIsoDate(text.left(10));
    const std::optional<QTime> time = parseTimeText(text.mid(11));
    if (!date || !time)
        return std::nullopt;
    return validOrNothing(QDateTime(*date, *time));
}

bool amountKeyAccepted(const QString& text, QChar typed)
{
    if ((typed >= u'0' && typed <= u'9') || typed == QChar(8))
        return true;
    return typed == u',' && !text.isEmpty() && !text.contains(u',');
}

} // namespace karven
