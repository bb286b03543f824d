#include "platform/ColourText.h"

#include <gtest/gtest.h>

using namespace karven;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(ColourText, ReadsNamesAndNumbers)
{
    struct Case
    {
        const char* text;
        quint32 value;
    };
    const Case cases[] = {
        // Names: only a-z ignore case.
        {"clBtnFace", 0xFF00000F},
        {"clbtnface", 0xFF00000F},
        {"CLBTNFACE", 0xFF00000F},
        {"clskyblue", 0x00F0CAA6},
        {"cl3ddkshadow", 0xFF000015},
        {"clNone", ColourNone},
        {"CLDEFAULT", ColourDefault},
        {"clBlack", 0},
        // Pure red in every number form.
        {"255", 0xFF},
        {"   255", 0xFF},
        {"$0000FF", 0xFF},
        {"$ff", 0xFF},
        {"0xFF", 0xFF},
        {"0XfF", 0xFF},
        {"x0000ff", 0xFF},
        {"X00ff", 0xFF},
        {"+255", 0xFF},
        {"$00000000", 0},
        {"16777215", 0x00FFFFFF},
        // Ranges: decimal is a signed 32-bit value, hexadecimal fills all 32 bits.
        {"-2147483648", 0x80000000},
        {"2147483647", 0x7FFFFFFF},
        {"-1", 0xFFFFFFFF},
        {"$FFFFFFFF", 0xFFFFFFFF},
        {"$FF00000F", 0xFF00000F},
        {"$000000000FF", 0xFF},
        {"-$FF", 0xFFFFFF01},
        {"$00C56F21", 0x00C56F21},
        {"0", 0},
        {"007", 7},
    };
    for (const Case& c : cases) {
        QString error = u8("unchanged");
        const std::optional<quint32> value = readColourText(u8(c.text), &error);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(error, u8("unchanged")) << c.text;
    }
}

TEST(ColourText, RefusesEverythingElseWithATurkishMessage)
{
    const char* refused[] = {
        "",           " clRed",     "clRed ", "clRedd", "clİnfoBk", "255 ", " ",          "$",
        "0x",         "x",          "-",      "+",      "+-1",      "--1",  "2147483648", "-2147483649",
        "$100000000", "$FFFFFFFFF", "$FG",    "12a",    "1.5",      "0x-1", "\t255",      "٢٥٥",
    };
    for (const char* text : refused) {
        QString error;
        EXPECT_FALSE(readColourText(u8(text), &error).has_value()) << text;
        EXPECT_EQ(error, u8("'%1' geçerli bir renk değeri değil.").arg(u8(text))) << text;
    }
    EXPECT_FALSE(readColourText(u8("mavi")).has_value());
}

TEST(ColourText, WritesTheFirstNameOrEightHexDigits)
{
    struct Case
    {
        quint32 value;
        const char* text;
    };
    const Case cases[] = {
        {0x000000FF, "clRed"},        {0, "clBlack"},
        {0x00FFFFFF, "clWhite"},      {0xFF00000F, "clBtnFace"},
        {0xFF000015, "cl3DDkShadow"}, {ColourNone, "clNone"},
        {ColourDefault, "clDefault"}, {0x000100FF, "$000100FF"},
        {0x00C56F21, "$00C56F21"},    {0xFF000019, "$FF000019"},
        {0xFFFFFFFF, "$FFFFFFFF"},    {0x0000000A, "$0000000A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourText(c.value), u8(c.text)) << c.value;

    // Whatever is written reads back as the same value.
    const quint32 values[] = {0,          0xFF,          0x00C56F21, 0xFF000000, 0xFF00001E,
                              ColourNone, ColourDefault, 0x80000000, 0xFFFFFFFF, 0x12345678};
    for (quint32 value : values)
        EXPECT_EQ(readColourText(colourText(value)), value) << value;
}

TEST(ColourText, PaintsPlainSystemAndSpecialColours)
{
    struct Case
    {
        quint32 value;
        QRgb rgb;
    };
    const Case cases[] = {
        {0x00C56F21, qRgb(33, 111, 197)},  {0x000000FF, qRgb(255, 0, 0)},     {0x00F0CAA6, qRgb(166, 202, 240)},
        {0xFF00000F, qRgb(240, 240, 240)}, {0xFF000005, qRgb(255, 255, 255)}, {0xFF000008, qRgb(0, 0, 0)},
        {0xFF000018, qRgb(255, 255, 225)}, {0xFF0000FF, qRgb(0, 0, 0)},       {ColourDefault, qRgb(240, 240, 240)},
        {ColourNone, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQColor(c.value).rgb(), c.rgb) << c.value;

    EXPECT_EQ(fromQColor(QColor(33, 111, 197)), 0x00C56F21u);
    EXPECT_EQ(colourText(fromQColor(QColor(255, 0, 0))), u8("clRed"));
    EXPECT_EQ(colourText(fromQColor(QColor(33, 102, 197))), u8("$00C56621"));
    EXPECT_EQ(fromQColor(QColor()), ColourNone);
    EXPECT_EQ(toQColor(fromQColor(QColor(1, 2, 3))), QColor(1, 2, 3));
}
