/*
 * Checks the two shortening helpers: quotedPiece keeps the start of a text up to a given number of
 * UTF-16 units and adds an ellipsis after it, while quotedPath keeps the end. Both treat a
 * surrogate pair as one letter that is kept whole or dropped.
 */
#include "platform/QuotedText.h"

#include <gtest/gtest.h>

using karven::quotedPath;
using karven::quotedPiece;

TEST(QuotedText, ShortTextsWholeLongOnesCutWithAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    struct Case
    {
        QString text;
        qsizetype longest;
        QString shown;
    };
    // Worked cases for a limit of 5: "abcd" plus the pair is 6 units, so the pair is dropped and 4
    // units stay; "abc" plus the pair is exactly 5 units, so all of it stays before the ellipsis.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one letter, two UTF-16 units
    const Case cases[] = {
        {QString(), 5, QString()},
        {QStringLiteral("12345"), 5, QStringLiteral("12345")},
        {QStringLiteral("123456"), 5, QStringLiteral("12345") + ellipsis},
        {QString(20000000, QLatin1Char('9')), 60, QString(60, QLatin1Char('9')) + ellipsis},
        // A letter of two halves is kept whole or left out, never cut in two.
        {QStringLiteral("abcd") + grin + QStringLiteral("xyz"), 5, QStringLiteral("abcd") + ellipsis},
        {QStringLiteral("abc") + grin + QStringLiteral("xyz"), 5, QStringLiteral("abc") + grin + ellipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedPiece(c.text, c.longest), c.shown) << c.text.left(20).toStdString();
}

TEST(QuotedText, LongPathsKeepTheirEndWhereTheFileNameIs)
{
    const QString ellipsis(QChar(0x2026));
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(quotedPath(QStringLiteral("/home/kasa/urunler.xlsx"), 30), QStringLiteral("/home/kasa/urunler.xlsx"));
    const QString deep = QStringLiteral("/") + QString(5000, QLatin1Char('a')) + QStringLiteral("/urunler.xlsx");
    // The 20 kept units are 7 'a's plus "/urunler.xlsx" (13 units), and the ellipsis in front is
    // not counted.
    EXPECT_EQ(quotedPath(deep, 20), ellipsis + QStringLiteral("aaaaaaa/urunler.xlsx"));
    // Of 6 units, the last 3 would split the pair, so only "cd" stays.
    EXPECT_EQ(quotedPath(QStringLiteral("ab") + grin + QStringLiteral("cd"), 3), ellipsis + QStringLiteral("cd"));
}
