/*
 * Checks how spreadsheet cells become text and amounts: exactDecimal reduces a stored number, as
 * text or as a double, to a plain decimal of at most four places, and SheetCell builds on it to
 * show values with a comma separator and to read amounts. Each test walks a table of cases and
 * reports the offending input on failure.
 */
#include "spreadsheet/SheetCell.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace karven {
namespace {

TEST(ExactDecimal, StoredFormsBecomePlainDecimalsOfFourPlaces)
{
    // Rounding to four places sends a half to the even neighbour: 1.23455 lies between 1.2345 and
    // 1.2346 and goes to 1.2346, and -0.00005 goes to 0 with its sign dropped.
    const struct
    {
        const char* stored;
        const char* exact;
    } cases[] = {
        {"12.5", "12.5"},
        {"99.90000000000001", "99.9"}, // a double's noise below the fourth place
        {"0.30000000000000004", "0.3"},
        {"8690000000001", "8690000000001"}, // a barcode typed as a number keeps every digit
        {"8.690000000001E12", "8690000000001"},
        {"8.69e+12", "8690000000000"},
        {"1.23455", "1.2346"}, // halves go to the even neighbour
        {"1.23445", "1.2344"},
        {"9.99995", "10"},
        {"-0.00006", "-0.0001"},
        {"-0.00005", "0"},
        {"-0", "0"},
        {"1E-5", "0"},
        {"+7", "7"},
        {"0012", "12"},
        {" 40 ", "40"},
        {"123456789012345678901234", "123456789012345678901234"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> exact = exactDecimal(QString::fromLatin1(c.stored));
        // ASSERT ends the test at the first refused form, so the dereference below never reads an
        // empty optional.
        ASSERT_TRUE(exact) << c.stored;
        EXPECT_EQ(exact->toStdString(), c.exact) << c.stored;
    }
}

TEST(ExactDecimal, RefusesWhatIsNotADecimal)
{
    // The stored form takes only a dot as separator, so "12,5" is refused like a dangling exponent
    // or a lone dot.
    for (const char* text : {"", "abc", "1e", "1.2.3", "12,5", "1e401", "--1", ".", "1 2"})
        EXPECT_FALSE(exactDecimal(QString::fromLatin1(text))) << text;
}

TEST(ExactDecimal, DoublesTakeTheirShortestForm)
{
    // A double goes through its shortest form, so 0.1 + 0.2 reads as 0.3, not its binary tail.
    EXPECT_EQ(exactDecimal(99.90000000000001), QStringLiteral("99.9"));
    EXPECT_EQ(exactDecimal(8690000000001.0), QStringLiteral("8690000000001"));
    EXPECT_EQ(exactDecimal(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(exactDecimal(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_FALSE(exactDecimal(std::numeric_limits<double>::quiet_NaN()));
}

TEST(SheetCell, TextAndAmountAsTheShopReadsThem)
{
    const struct
    {
        SheetCell cell;
        const char* text;
        // The amount in ten-thousandths, as 12.5 gives 125000, or nullopt where the cell yields no
        // amount.
        std::optional<qint64> amountRaw;
    } cases[] = {
        {SheetCell::number(u"12.5"), "12,5", 125000},
        {SheetCell::number(u"8690000000001"), "8690000000001", 86900000000010000},
        {SheetCell::number(99.90000000000001), "99,9", 999000},
        {SheetCell::number(u"-3"), "-3", -30000},
        {SheetCell::number(Currency::fromRaw(114885)), "11,4885", 114885},
        {SheetCell::text(QStringLiteral("12,75")), "12,75", 127500},
        {SheetCell::text(QStringLiteral("1.234,50")), "1.234,50", 12345000},
        {SheetCell::text(QStringLiteral("12.5")), "12.5", std::nullopt}, // the decimal separator is the comma
        {SheetCell::text(QStringLiteral("abc")), "abc", std::nullopt},
        {SheetCell::number(u"123456789012345"), "123456789012345", std::nullopt}, // beyond any amount
        {SheetCell{SheetCell::Type::Boolean, QStringLiteral("1")}, "DOĞRU", std::nullopt},
        {SheetCell{SheetCell::Type::Error, QStringLiteral("#N/A")}, "#N/A", std::nullopt},
        {SheetCell(), "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell.text().toStdString(), c.text) << c.cell.value.toStdString();
        const std::optional<Currency> amount = c.cell.amount();
        EXPECT_EQ(amount.has_value(), c.amountRaw.has_value()) << c.text;
        if (amount && c.amountRaw) {
            EXPECT_EQ(amount->raw(), *c.amountRaw) << c.text;
        }
    }
}

TEST(SheetCell, BlanksAreNotEmptyButNothingIs)
{
    EXPECT_TRUE(SheetCell().isEmpty());
    EXPECT_TRUE(SheetCell::text(QString()).isEmpty());
    // Spaces are content, so only a cell with no value at all counts as empty.
    EXPECT_FALSE(SheetCell::text(QStringLiteral("  ")).isEmpty());
    EXPECT_FALSE(SheetCell::number(u"0").isEmpty());
}

TEST(SheetCell, TextDoesNotFollowTheProcessLocale)
{
    // The default locale is saved and restored, since the EXPECTs never abort and later tests
    // share the process default.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(SheetCell::number(12.5).text(), QStringLiteral("12,5"));
    EXPECT_EQ(SheetCell::number(u"1234567.25").text(), QStringLiteral("1234567,25"));
    QLocale::setDefault(previous);
}

} // namespace
} // namespace karven
