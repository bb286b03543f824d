#include "data/LikeMatch.h"

#include "platform/TurkishText.h"

#include <gtest/gtest.h>

namespace karven::sqltext {
namespace {

// The quick letter-by-letter fold must agree with turkishFold on every letter it handles, and the slow path
// must still serve texts that need composing first.
TEST(LikeMatch, QuickFoldAgreesWithTurkishFold)
{
    for (char16_t c = 1; c < 0x300; ++c) {
        const QString letter(QChar{c});
        if (letter == u"%" || letter == u"_")
            continue;
        for (const QString& text : {letter, turkishUpper(letter), turkishLower(letter)}) {
            const bool same = turkishFold(text) == turkishFold(letter);
            EXPECT_EQ(LikePattern(letter, 0).matches(text), same) << int(c);
            EXPECT_EQ(LikePattern(QStringLiteral("%") + letter + QStringLiteral("%"), 0)
                          .matches(QStringLiteral("a") + text + QStringLiteral("b")),
                      same)
                << int(c);
        }
    }
    const LikePattern pattern(QStringLiteral("%şahin%"), 0);
    EXPECT_TRUE(pattern.matches(u"DOĞAN ŞAHİN"));
    EXPECT_FALSE(pattern.matches(u"SAHIN"));
    // "I" with a combining dot above is "İ" once composed.
    EXPECT_TRUE(LikePattern(QStringLiteral("i%"), 0).matches(QStringLiteral("I\u0307PEK")));
    EXPECT_FALSE(LikePattern(QStringLiteral("i%"), 0).matches(u"IŞIK"));
}

} // namespace
} // namespace karven::sqltext
