/*
 * Turns the decimals a workbook stores, as text or as a double, into an exact plain decimal of at
 * most four places, and builds the number cells that hold it. The text overload parses sign,
 * digits, fraction and exponent into a digit string times a power of ten. It then shifts that to
 * whole ten-thousandths, rounding halves to even, and puts the point back with trailing zeros
 * trimmed. The double overload first writes the shortest text that reads back as the same double
 * and parses that. The factories fall back to a text cell or a #NUM! error where no decimal comes
 * out, and text() and amount() read the stored value back for display and as a Currency.
 */
#include "spreadsheet/SheetCell.h"

#include "platform/Formats.h"

#include <charconv>
#include <cmath>
#include <string>

namespace karven {

namespace {

// The decimals kept: the shift below multiplies by 10^Places, so the digits end as a count of
// ten-thousandths.
constexpr int Places = 4;
// Beyond this a stored exponent is not a shop's number; it is kept as text rather than spelled out.
constexpr int MaxExponent = 400;

// Only ASCII digits count, so digits of other scripts make the text no decimal.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Adds one to a string of decimal digits.
void increment(std::string& digits)
{
    // Carries from the right: "1299" becomes "1300"; an all-nines string such as "99" becomes "00"
    // and then gains a leading one, "100".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::optional<QString> exactDecimal(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // The sign is kept apart and added back at the end, so rounding works on the magnitude; "+" is
    // accepted and dropped.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');

    // The value is digits × 10^exponent.
    std::string digits;
    // Each fraction digit lowers the exponent by one: "12.5" gives digits "125" and exponent -1.
    int exponent = 0;
    bool anyDigit = false;
    while (i < t.size() && isDigit(t[i])) {
        digits += char(t[i++].unicode());
        anyDigit = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            digits += char(t[i++].unicode());
            --exponent;
            anyDigit = true;
        }
    }
    // "", "-" and "." have no digit and are refused; ".5" and "5." are accepted.
    if (!anyDigit)
        return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            negativeExponent = t[i++] == QLatin1Char('-');
        int stated = 0;
        bool any = false;
        while (i < t.size() && isDigit(t[i])) {
            stated = stated * 10 + (t[i++].unicode() - '0');
            any = true;
            // Checked after each digit, so stated never overflows an int; a refused exponent makes
            // number() keep the text as it is.
            if (stated > MaxExponent)
                return std::nullopt;
        }
        if (!any)
            return std::nullopt;
        exponent += negativeExponent ? -stated : stated;
    }
    // Anything after the number refuses the whole text: "12abc", "1e5x".
    if (i != t.size())
        return std::nullopt;

    // Whole ten-thousandths: digits × 10^(exponent + 4), rounded halves to even where digits are dropped.
    const int shift = exponent + Places;
    // "8.69E12": digits "869", exponent -2 + 12 = 10, shift 14; fourteen zeros are appended,
    // giving "8690000000000" once the last four are taken as the fraction.
    if (shift >= 0) {
        digits.append(std::size_t(shift), '0');
    } else {
        const std::size_t dropped = std::size_t(-shift);
        std::string kept;
        std::string rest;
        // When every digit is dropped, rest is padded in front so that rest[0] is still the first
        // dropped place: "3E-6" gives rest "03", below half, so "0".
        if (dropped >= digits.size()) {
            rest = std::string(dropped - digits.size(), '0') + digits;
        } else {
            kept = digits.substr(0, digits.size() - dropped);
            rest = digits.substr(digits.size() - dropped);
        }
        // "1.5E-4": digits "15", shift -1, kept "1", rest "5"; an exact half with an odd kept
        // digit rounds up, giving "0.0002". For "0.00005" the kept digits end in "0", so it stays
        // "0".
        const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = rest[0] == '5' && !aboveHalf;
        // Taken before an empty kept is filled with "0", which counts as even.
        const bool keptOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        if (kept.empty())
            kept.push_back('0');
        if (aboveHalf || (half && keptOdd))
            increment(kept);
        digits = kept;
    }

    // Every all-zero result, "-0.00001" among them, gives "0" without a sign.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return QStringLiteral("0");
    digits.erase(0, first);
    // Pads to at least five digits so the whole part keeps a digit: 5 ten-thousandths become
    // "00005", then "0.0005".
    if (digits.size() <= std::size_t(Places))
        digits.insert(0, std::size_t(Places) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - Places);
    std::string fraction = digits.substr(digits.size() - Places);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    QString result = QString::fromLatin1(whole.c_str());
    if (!fraction.empty())
        result += QLatin1Char('.') + QString::fromLatin1(fraction.c_str());
    return negative ? QLatin1Char('-') + result : result;
}

std::optional<QString> exactDecimal(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // With no format given, to_chars writes the shortest text that reads back as the same double
    // (99.9000000000000057 as "99.90000000000001"); the text overload then rounds that to "99.9".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return exactDecimal(QString::fromLatin1(buffer, int(result.ptr - buffer)));
}

SheetCell SheetCell::number(QStringView decimal)
{
    // What is no decimal, or has an exponent beyond MaxExponent, becomes a text cell with its
    // characters unchanged.
    if (const std::optional<QString> exact = exactDecimal(decimal))
        return {Type::Number, *exact};
    return text(decimal.toString());
}

SheetCell SheetCell::number(double value)
{
    if (const std::optional<QString> exact = exactDecimal(value))
        return {Type::Number, *exact};
    // Only infinities and NaN reach here.
    return {Type::Error, QStringLiteral("#NUM!")};
}

SheetCell SheetCell::number(Currency value)
{
    return {Type::Number, value.toDecimalText()};
}

QString SheetCell::text() const
{
    switch (type) {
    case Type::Number:
        // The value has no grouping, so only the point changes: "12.5" shows as "12,5".
        return QString(value).replace(QLatin1Char('.'), QLatin1Char(','));
    case Type::Boolean:
        // Any value but "1" shows as false.
        return value == QLatin1String("1") ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
    case Type::Empty:
    case Type::Text:
    case Type::Error:
    case Type::Date:
        break;
    }
    return value;
}

std::optional<Currency> SheetCell::amount() const
{
    if (type == Type::Number) {
        bool ok = false;
        // A value that fromDecimalText does not accept gives nothing, not a partial amount.
        const Currency amount = Currency::fromDecimalText(value, &ok);
        return ok ? std::optional<Currency>(amount) : std::nullopt;
    }
    if (type == Type::Text)
        return parseAmount(value);
    return std::nullopt;
}

} // namespace karven
