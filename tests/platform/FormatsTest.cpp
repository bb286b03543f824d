/*
 * Checks the Turkish-style text helpers against tables of expected results. These cover amounts
 * with points grouping thousands and a decimal comma, the fixed-point `Currency` type, shown and
 * stored date and time forms, and Turkish case mapping and alphabetical order. Most tests run a
 * local `Case` array through one function and stream the input into the failure message, so a
 * broken row names itself. The sort-key test checks that comparing keys byte by byte agrees with
 * `turkishCompare`, first on chosen pairs and then on 20000 pairs drawn from a seeded generator.
 */
#include "platform/Formats.h"
#include "platform/TurkishText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace karven;

namespace {

// Decodes each test literal as UTF-8, so expected strings holding letters such as İ or ş compare
// as the same characters the functions return.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// A double is rounded to two decimals from its exact binary value. 0.125 is exact and rounds away
// from zero to 0,13, while 2.675 is stored slightly below and gives 2,67. Integer digits are
// grouped in threes with points; only 1e20 falls back to exponent form.
TEST(MoneyText, RoundsAndGroupsDoubles)
{
    struct Case
    {
        double amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0,00"},
        {-0.0, "0,00"},
        {0.5, "0,50"},
        {0.125, "0,13"},
        // The nearest double to 2.675 lies below it; the one to 999.995 above it.
        {2.675, "2,67"},
        {999.995, "1.000,00"},
        {1234.5, "1.234,50"},
        {1000, "1.000,00"},
        {999.99, "999,99"},
        {123456.789, "123.456,79"},
        {1234567.891, "1.234.567,89"},
        // Every digit to the kuruş however large; the exponent form only past what any amount reaches.
        {99999999.99, "99.999.999,99"},
        {123456789.12, "123.456.789,12"},
        {203576582.13, "203.576.582,13"},
        {3269357748.54, "3.269.357.748,54"},
        {9999999999.0, "9.999.999.999,00"},
        {12345678901.0, "12.345.678.901,00"},
        {9999999999.99, "9.999.999.999,99"},
        {12345678901234.56, "12.345.678.901.234,56"},
        {1e15, "1.000.000.000.000.000,00"},
        {1e20, "1E20"},
        {-12345678901.0, "-12.345.678.901,00"},
        {-3269357748.54, "-3.269.357.748,54"},
        // Between -0,005 and 0 the amount rounds to zero and loses its sign.
        {-0.004, "0,00"},
        {-0.005, "-0,01"},
        {-1234.5, "-1.234,50"},
        {-0.1, "-0,10"},
    };
    // Streaming c.amount into the expectation prints the failing input beside the mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(moneyText(c.amount), u8(c.text)) << c.amount;
}

// fromRaw counts ten-thousandths, as 12345000 giving 1.234,50 shows. So 26750 is exactly 2,6750
// and its half rounds up to 2,68, where the double 2.675 gave 2,67. Both qint64 limits must format
// without overflow: 9223372036854775807 is 922337203685477,5807, shown as ,58.
TEST(MoneyText, UsesTheExactValueOfCurrency)
{
    struct Case
    {
        qint64 raw;
        const char* text;
    };
    // -49 is -0,0049 and rounds to zero with no sign, while -50 is exactly half a kuruş and rounds
    // away from zero to -0,01.
    const Case cases[] = {
        {0, "0,00"},
        {26750, "2,68"},
        {1250, "0,13"},
        {-1250, "-0,13"},
        {-49, "0,00"},
        {-50, "-0,01"},
        {12345000, "1.234,50"},
        {99999999990000LL, "9.999.999.999,00"},
        {999999999900LL, "99.999.999,99"},
        {-999999999900LL, "-99.999.999,99"},
        {9999999999990000LL, "999.999.999.999,00"},
        {1234567891200, "123.456.789,12"},
        {2035765821300, "203.576.582,13"},
        {32693577485400, "3.269.357.748,54"},
        {-32693577485400, "-3.269.357.748,54"},
        {99999999999900LL, "9.999.999.999,99"},
        {123456789012345600LL, "12.345.678.901.234,56"},
        {-123456789012345600LL, "-12.345.678.901.234,56"},
        // Half a kuruş and more rounds away from zero, as below 100 000 000,00.
        {32693577485450, "3.269.357.748,55"},
        {32693577485449, "3.269.357.748,54"},
        {std::numeric_limits<qint64>::max(), "922.337.203.685.477,58"},
        {std::numeric_limits<qint64>::min(), "-922.337.203.685.477,58"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moneyText(Currency::fromRaw(c.raw)), u8(c.text)) << c.raw;
}

// reportNumberText must give the same grouped two-decimal text as moneyText, for doubles and for
// Currency, with large values kept in full digits.
TEST(MoneyText, ReportFormatKeepsEveryDigitOfAnAmount)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12, "12,00"},
        {0.125, "0,13"},
        {-0.004, "0,00"},
        {-1234.567, "-1.234,57"},
        {123456789.12, "123.456.789,12"},
        {12345678901.5, "12.345.678.901,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportNumberText(c.value), u8(c.text)) << c.value;
    EXPECT_EQ(reportNumberText(Currency::fromRaw(26750)), u8("2,68"));
    EXPECT_EQ(reportNumberText(Currency::fromRaw(9223372036854775807LL)), u8("922.337.203.685.477,58"));
    // The minimum is written as max negated minus one, since the literal 9223372036854775808 does
    // not fit a signed 64-bit type.
    EXPECT_EQ(reportNumberText(Currency::fromRaw(-9223372036854775807LL - 1)), u8("-922.337.203.685.477,58"));
}

// parseAmount accepts a point only between full groups of three digits and a comma only as the
// decimal mark. It takes at most four decimals (0,0001 is raw 1), trims outer spaces, and refuses
// a plus sign, inner spaces and non-ASCII digits. The longest accepted integer part has 14 digits,
// raw 999999999999999999.
TEST(ParseAmount, AcceptsProperGroupingAndRefusesGuesses)
{
    struct Case
    {
        const char* text;
        bool ok;
        qint64 raw;
    };
    const Case cases[] = {
        {"1.234,50", true, 12345000},
        {"1234,50", true, 12345000},
        {"  12,5 ", true, 125000},
        {"7", true, 70000},
        {"-3,25", true, -32500},
        {"1.234.567", true, 12345670000LL},
        {",5", true, 5000},
        {"5,", true, 50000},
        {"0,0001", true, 1},
        {"-0", true, 0},
        {"99.999.999.999.999,9999", true, 999999999999999999LL},
        // A point that does not group thousands would silently change the amount.
        {"12.50", false, 0},
        {"1.2345", false, 0},
        {"1234.567", false, 0},
        {"1.", false, 0},
        {".5", false, 0},
        {"1..234", false, 0},
        {"1.234.56", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {",", false, 0},
        {"1,23456", false, 0},
        {"1,2,3", false, 0},
        {"12a", false, 0},
        {"+5", false, 0},
        {"1 234", false, 0},
        {"--1", false, 0},
        {"١٢", false, 0},
        {"123.456.789.012.345", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Currency> value = parseAmount(u8(c.text));
        EXPECT_EQ(value.has_value(), c.ok) << c.text;
        // Reads raw() only when a value was both expected and returned; a missing value has
        // already failed the line above.
        if (c.ok && value) {
            EXPECT_EQ(value->raw(), c.raw) << c.text;
        }
    }
}

// The optional out-flag separates input refused for having too many digits from input that is no
// number at all. Leading zeros do not count toward the length, so 00000000000000000012,5 is simply
// 12,5.
TEST(ParseAmount, TellsANumberTooLongFromNoNumber)
{
    struct Case
    {
        const char* text;
        bool tooLarge;
    };
    const Case cases[] = {
        {"869000000000000001", true},
        {"123.456.789.012.345", true},
        {"-999999999999999,5", true},
        {"00000000000000000012,5", false},
        {"12a", false},
        {"", false},
        {"12.50", false},
        {"12", false},
    };
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected answer, so the test passes only if
        // parseAmount writes it, whichever way.
        bool tooLarge = !c.tooLarge;
        const std::optional<Currency> value = parseAmount(u8(c.text), &tooLarge);
        EXPECT_EQ(tooLarge, c.tooLarge) << c.text;
        if (c.tooLarge) {
            EXPECT_FALSE(value) << c.text;
        }
    }
    EXPECT_EQ(parseAmount(u8("00000000000000000012,5")), Currency::fromRaw(125000));
}

// numberText writes up to 15 significant digits with a comma and no grouping, so 1/3 becomes
// 0,333333333333333 and 0.1 + 0.2 becomes 0,3. Exponent form starts at 1e15 and below 0,0001. The
// Currency overload drops trailing zeros: raw 125000 gives 12,5 and raw -1 gives -0,0001.
TEST(NumberText, WritesTheShortestFormWithAComma)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12.5, "12,5"},
        {100, "100"},
        {0.333, "0,333"},
        {0, "0"},
        {-0.0, "0"},
        {-2.25, "-2,25"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {1234567890123456.0, "1,23456789012346E15"},
        {0.0001, "0,0001"},
        {0.00001234, "1,234E-5"},
        {-1e-7, "-1E-7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), u8(c.text)) << c.value;

    struct CurrencyCase
    {
        qint64 raw;
        const char* text;
    };
    const CurrencyCase currencyCases[] = {
        {125000, "12,5"}, {1000000, "100"}, {3330, "0,333"}, {0, "0"}, {-1, "-0,0001"}, {123456789, "12345,6789"},
    };
    for (const CurrencyCase& c : currencyCases)
        EXPECT_EQ(numberText(Currency::fromRaw(c.raw)), u8(c.text)) << c.raw;
}

// Milliseconds are dropped, not rounded, so 23:59:59.999 stays on the same day, and invalid values
// give an empty string. The parsers are strict: fields need their full digit counts, no
// surrounding spaces, real calendar dates, and seconds with a space before the time.
TEST(DateText, WritesAndReadsTheShownAndStoredForms)
{
    const QDate date(2024, 3, 7);
    const QTime time(9, 5, 3);
    EXPECT_EQ(dateText(date), u8("07.03.2024"));
    EXPECT_EQ(timeText(time), u8("09:05:03"));
    EXPECT_EQ(isoDate(date), u8("2024-03-07"));
    EXPECT_EQ(isoDateTime(QDateTime(date, time)), u8("2024-03-07 09:05:03"));
    EXPECT_EQ(isoDateTime(QDateTime(date, QTime(23, 59, 59, 999))), u8("2024-03-07 23:59:59"));
    EXPECT_EQ(dateText(QDate()), QString());
    EXPECT_EQ(isoDateTime(QDateTime()), QString());

    EXPECT_EQ(parseDateText(u8("07.03.2024")), date);
    EXPECT_EQ(parseTimeText(u8("09:05:03")), time);
    EXPECT_EQ(parseIsoDate(u8("2024-03-07")), date);
    EXPECT_EQ(parseIsoDateTime(u8("2024-03-07 09:05:03")), QDateTime(date, time));
    EXPECT_EQ(parseIsoDate(u8("2024-02-29")), QDate(2024, 2, 29));

    const char* refused[] = {"", "7.3.2024", "07.03.24", "31.02.2024", "07/03/2024", " 07.03.2024", "07.03.2024 "};
    for (const char* text : refused)
        EXPECT_FALSE(parseDateText(u8(text))) << text;
    const char* refusedTimes[] = {"", "9:05:03", "24:00:00", "09:60:00", "09:05"};
    for (const char* text : refusedTimes)
        EXPECT_FALSE(parseTimeText(u8(text))) << text;
    const char* refusedIso[] = {"",
                                "2023-02-29",
                                "2024-3-07",
                                "2024-13-01",
                                "2024-03-07T09:05:03",
                                "2024-03-07 09:05",
                                "2024-03-07 25:00:00",
                                "2024-03-07"};
    for (const char* text : refusedIso)
        EXPECT_FALSE(parseIsoDateTime(u8(text))) << text;
    // parseIsoDate refuses text with a time after the date, just as parseIsoDateTime refuses a
    // date alone.
    EXPECT_FALSE(parseIsoDate(u8("2024-03-07 09:05:03")));
}

TEST(TurkishText, ChangesCaseByTurkishRules)
{
    struct Case
    {
        const char* text;
        const char* upper;
        const char* lower;
        const char* folded;
    };
    const Case cases[] = {
        {"istanbul", "İSTANBUL", "istanbul", "istanbul"},
        {"ISPARTA", "ISPARTA", "ısparta", "ısparta"},
        {"ılık İnce", "ILIK İNCE", "ılık ince", "ılık ince"},
        {"çğöşü ÇĞÖŞÜ", "ÇĞÖŞÜ ÇĞÖŞÜ", "çğöşü çğöşü", "çğöşü çğöşü"},
        {"Kâr 12,5 kg", "KÂR 12,5 KG", "kâr 12,5 kg", "kâr 12,5 kg"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(turkishUpper(u8(c.text)), u8(c.upper)) << c.text;
        EXPECT_EQ(turkishLower(u8(c.text)), u8(c.lower)) << c.text;
        EXPECT_EQ(turkishFold(u8(c.text)), u8(c.folded)) << c.text;
    }
    // A capital I with a separate combining dot is the dotted capital.
    EXPECT_EQ(turkishFold(QStringLiteral(u"I\u0307K")), u8("ik"));
    // Folding keeps ı apart from i, so IŞIK matches ışık but not işik.
    EXPECT_EQ(turkishFold(u8("IŞIK")), turkishFold(u8("ışık")));
    EXPECT_NE(turkishFold(u8("IŞIK")), turkishFold(u8("işik")));
}

// The list fixes the rules. The empty string comes first, then space and punctuation before
// digits. Digits compare as text, so 10 precedes 2. The capital comes before its lower-case twin,
// and an accented letter comes after the plain one. c<ç, g<ğ, ı<i and s<ş, and Ω sorts after z.
TEST(TurkishText, SortsByTheTurkishAlphabet)
{
    // Already in order; each must come before the next.
    const QStringList ordered = {
        u8(""),  u8(" a"),  u8("-1"), u8("10"), u8("2"), u8("A"), u8("a"), u8("â"), u8("ab"), u8("b"),     u8("c"),
        u8("Ç"), u8("çay"), u8("d"),  u8("g"),  u8("ğ"), u8("h"), u8("I"), u8("ı"), u8("ıy"), u8("i"),     u8("İ"),
        u8("î"), u8("iz"),  u8("j"),  u8("o"),  u8("Ö"), u8("p"), u8("q"), u8("r"), u8("s"),  u8("Şeker"), u8("şeker"),
        u8("t"), u8("u"),   u8("ü"),  u8("v"),  u8("w"), u8("x"), u8("y"), u8("z"), u8("Ω"),
    };
    // Each adjacent pair is checked in both directions and against itself, so order and sign
    // symmetry are checked only between neighbours.
    for (qsizetype k = 0; k + 1 < ordered.size(); ++k) {
        EXPECT_LT(turkishCompare(ordered[k], ordered[k + 1]), 0) << ordered[k].toStdString();
        EXPECT_GT(turkishCompare(ordered[k + 1], ordered[k]), 0) << ordered[k].toStdString();
        EXPECT_EQ(turkishCompare(ordered[k], ordered[k]), 0) << ordered[k].toStdString();
    }

    // Case and accents never reorder words that differ in a letter.
    QStringList words = {u8("ÇİLEK"), u8("cips"), u8("Ilık süt"), u8("incir"),   u8("Ekmek"), u8("ŞEKER"),
                         u8("sucuk"), u8("Üzüm"), u8("un"),       u8("ıspanak"), u8("Çay")};
    // std::sort needs a strict weak ordering, which turkishCompare(a, b) < 0 must provide across
    // case and accent variants.
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    const QStringList expected = {u8("cips"),  u8("Çay"),   u8("ÇİLEK"), u8("Ekmek"), u8("Ilık süt"), u8("ıspanak"),
                                  u8("incir"), u8("sucuk"), u8("ŞEKER"), u8("un"),    u8("Üzüm")};
    EXPECT_EQ(words, expected);
    // A combining accent sorts like the composed letter.
    EXPECT_LT(turkishCompare(QStringLiteral(u"ka\u0302r"), u8("kas")), 0);
}

namespace {

// SQLite's order of blobs: bytes, then the shorter first.
int blobOrder(const QByteArray& a, const QByteArray& b)
{
    // Compares the common prefix first, reducing memcmp's result to -1 or 1 to match the expected
    // keyOrder values.
    const int common = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (common != 0)
        return common < 0 ? -1 : 1;
    // With equal prefixes the shorter blob comes first, so "a" orders before "ab".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// turkishCompare may return any magnitude, so its result is reduced to -1, 0 or 1 before
// comparing.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// Keys may tie where turkishCompare still orders a pair, as A before a or Şeker before şeker. So
// the compare check runs only where the expected key order is not zero.
TEST(TurkishText, SortKeyBytesOrderAsTheAlphabet)
{
    // Pairs across every kind of letter: key order must be turkishCompare's, or equal where only case, accents
    // or combining marks differ.
    struct Case
    {
        const char* a;
        const char* b;
        int keyOrder;
    };
    const Case cases[] = {
        {"", " ", -1},
        {" ", "-", -1},
        {"~", "0", -1},
        {"¡", "0", -1},
        {"9", "a", -1},
        {"9", "٣", 1},
        {"c", "ç", -1},
        {"ç", "d", -1},
        {"h", "ı", -1},
        {"ı", "i", -1},
        {"I", "ı", 0},
        {"İ", "i", 0},
        {"ş", "t", -1},
        {"ü", "v", -1},
        {"q", "r", -1},
        {"z", "Ω", -1},
        {"â", "a", 0},
        {"kâr", "kas", -1},
        {"ka\xcc\x82r", "kar", 0},
        {"ab", "a", 1},
        {"a b", "ab", -1},
        {"Şeker", "şeker", 0},
        {"SÜT", "süt", 0},
        {"Ω", "ω", 0},
        {"ÇİLEK", "çilek", 0},
        {"ılık", "iyi", -1},
        {"€", "a", -1},
        {"\xf0\x9d\x90\x80", "a", -1},
    };
    for (const Case& c : cases) {
        const QString a = u8(c.a), b = u8(c.b);
        EXPECT_EQ(blobOrder(turkishSortKey(a), turkishSortKey(b)), c.keyOrder) << c.a << " / " << c.b;
        if (c.keyOrder != 0) {
            EXPECT_EQ(sign(turkishCompare(a, b)), c.keyOrder) << c.a << " / " << c.b;
        }
    }
    // Even an empty name must yield a non-null byte array.
    EXPECT_FALSE(turkishSortKey(QString()).isNull());

    // Random names: wherever two keys differ, they tell turkishCompare's order.
    const QString letters = u8("aAbcÇçdeEğĞhıIiİjkoÖöşŞuÜüvwqxyzâî 0129-.'%_Ω\u0307");
    // The fixed seed draws the same 20000 pairs on every run, so any failure repeats exactly.
    quint64 state = 7;
    const auto next = [&state] {
        // A 64-bit linear congruential step; taking the bits above 33 avoids the low bits, whose
        // periods are short in such generators.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    };
    const auto randomName = [&] {
        QString name;
        // Names run from 0 to 5 characters from a set holding a lone combining dot, spaces and
        // punctuation, so mark-only and empty cases also come up.
        for (quint32 n = next() % 6; n > 0; --n)
            name += letters.at(qsizetype(next() % quint32(letters.size())));
        return name;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = randomName(), b = randomName();
        const int byKey = blobOrder(turkishSortKey(a), turkishSortKey(b));
        if (byKey != 0) {
            // ASSERT stops at the first mismatch instead of logging every failing pair of the
            // 20000.
            ASSERT_EQ(byKey, sign(turkishCompare(a, b))) << a.toStdString() << " / " << b.toStdString();
        }
    }
}
