/*
 * Checks conversion of text to code-page bytes: each character the page holds becomes one byte,
 * and each one it lacks becomes '?' unless another replacement byte is passed.
 */
#include "platform/Windows1254.h"

#include <gtest/gtest.h>

using namespace karven;

TEST(Windows1254Test, TurkishLettersAndTheUpperRangeTakeTheirCodePageBytes)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // A character outside the Basic Multilingual Plane counts once and gives a single '?', and a
    // letter followed by a combining mark gives a single byte.
    const Case cases[] = {
        {QStringLiteral("ÇĞİÖŞÜçğıöşü"), "\xC7\xD0\xDD\xD6\xDE\xDC\xE7\xF0\xFD\xF6\xFE\xFC"},
        {QStringLiteral("Domates 12,5"), "Domates 12,5"},
        {QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ"),
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9F"},
        {QStringLiteral("âäéñ ×÷ ©"), "\xE2\xE4\xE9\xF1 \xD7\xF7 \xA9"},
        // The Latin-1 letters whose places the Turkish ones took, and what the page has no place for.
        {QStringLiteral("ÐÝÞðýþ"), "??????"},
        {QStringLiteral("Ωж中"), "???"},
        {QStringLiteral("a🍓b"), "a?b"},
        {QString(QChar(0x0081)), "?"},
        {QStringLiteral("s") + QChar(0x0327) + QStringLiteral("I") + QChar(0x0307), "\xFE\xDD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toWindows1254(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(toWindows1254(QStringLiteral("π"), '_'), "_");
}
