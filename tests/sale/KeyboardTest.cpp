/*
 * Tests the on-screen keyboard. The table from keyboardKeys() must hold fifty-two keys named
 * sBitBtn1 to sBitBtn52, each with its caption, design rectangle and kind. Further tests cover
 * Turkish upper and lower case, the way each key changes the typed text, and which keys Barcode
 * mode allows. KeyboardSearchTest seeds products and customers, then checks the text that
 * KeyboardSearch::boxText shows for what was typed in each mode.
 */
#include "sale/logic/Keyboard.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace karven;

namespace {

// Finds a key by its name; on a miss it records a failure and returns the first key, so the caller
// still gets a reference and the test goes on.
const KeyboardKey& key(const QString& name)
{
    for (const KeyboardKey& k : keyboardKeys()) {
        if (k.name == name)
            return k;
    }
    ADD_FAILURE() << name.toStdString();
    return keyboardKeys().first();
}

// Letters, digits and symbols make up 48 keys, so four keys do something other than type. Every
// key works while typing a product name, and no key reaches past x 999.
TEST(KeyboardKeysTest, FiftyTwoNamedKeysOfWhichFortyEightType)
{
    const QList<KeyboardKey>& keys = keyboardKeys();
    ASSERT_EQ(keys.size(), 52);
    QSet<QString> names;
    int characters = 0;
    int blockedInBarcodeMode = 0;
    for (const KeyboardKey& k : keys) {
        names.insert(k.name);
        if (k.kind == KeyboardKeyKind::Digit || k.kind == KeyboardKeyKind::Letter || k.kind == KeyboardKeyKind::Symbol)
            ++characters;
        if (!keyboardKeyUsable(k, KeyboardMode::Barcode))
            ++blockedInBarcodeMode;
        EXPECT_TRUE(keyboardKeyUsable(k, KeyboardMode::ProductName));
        EXPECT_LE(k.design.right(), 999) << k.name.toStdString();
    }
    for (int i = 1; i <= 52; ++i)
        EXPECT_TRUE(names.contains(QStringLiteral("sBitBtn%1").arg(i))) << i;
    // Barcode mode blocks 39 keys, which leaves 13 usable, among them the five named below.
    EXPECT_EQ(characters, 48);
    EXPECT_EQ(blockedInBarcodeMode, 39);
    for (const char* usable : {"sBitBtn1", "sBitBtn10", "sBitBtn45", "sBitBtn46", "sBitBtn52"})
        EXPECT_TRUE(keyboardKeyUsable(key(QString::fromLatin1(usable)), KeyboardMode::Barcode)) << usable;
}

// Rectangles are x, y, width, height. Full rows are 61 high at y 0, 61, 122, 183 and 245, while
// "-" and "+" share one row as two 30-high halves at y 183 and 214.
TEST(KeyboardKeysTest, Places)
{
    struct Case
    {
        const char* name;
        const char* caption;
        QRect design;
    };
    const Case cases[] = {
        {"sBitBtn1", "1", {0, 0, 100, 61}},
        {"sBitBtn10", "0", {900, 0, 100, 61}},
        {"sBitBtn51", "U", {492, 61, 82, 61}},
        {"sBitBtn21", "Ü", {902, 61, 88, 61}},
        {"sBitBtn52", "Harfleri\r\nKüçült", {0, 122, 82, 61}},
        {"sBitBtn32", "İ", {902, 122, 88, 61}},
        {"sBitBtn43", ",", {0, 183, 82, 61}},
        {"sBitBtn42", ".", {820, 183, 82, 61}},
        {"sBitBtn49", "-", {902, 183, 88, 30}},
        {"sBitBtn50", "+", {902, 214, 88, 30}},
        {"sBitBtn45", "SİL", {0, 245, 239, 61}},
        {"sBitBtn44", "BOŞLUK", {239, 245, 449, 61}},
        {"sBitBtn46", "KAPAT", {836, 245, 162, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyboardKey& k = key(QString::fromLatin1(c.name));
        EXPECT_EQ(k.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(k.design, c.design);
    }
}

TEST(KeyboardKeysTest, TurkishCase)
{
    QString lower;
    QString upper;
    for (const KeyboardKey& k : keyboardKeys()) {
        if (k.kind != KeyboardKeyKind::Letter)
            continue;
        lower += keyboardKeyCaption(k, true);
        upper += keyboardKeyCaption(k, false);
    }
    EXPECT_EQ(upper, QStringLiteral("QWERTYUIOPĞÜASDFGHJKLŞİZXCVBNMÖÇ"));
    EXPECT_EQ(lower, QStringLiteral("qwertyuıopğüasdfghjklşizxcvbnmöç"));
    // In lower case the case key's caption offers going back up ("Büyüt"); digits and punctuation
    // keep their caption.
    EXPECT_EQ(keyboardKeyCaption(key("sBitBtn52"), true), QStringLiteral("Harfleri\r\nBüyüt"));
    EXPECT_EQ(keyboardKeyCaption(key("sBitBtn1"), true), QStringLiteral("1"));
    EXPECT_EQ(keyboardKeyCaption(key("sBitBtn42"), true), QStringLiteral("."));
}

// A letter key appends its character in the current case, and the space key appends a space.
TEST(KeyboardKeysTest, Typing)
{
    EXPECT_EQ(keyboardTextAfter("AB", key("sBitBtn17"), true), QStringLiteral("ABı"));
    EXPECT_EQ(keyboardTextAfter("AB", key("sBitBtn32"), false), QStringLiteral("ABİ"));
    EXPECT_EQ(keyboardTextAfter("AB", key("sBitBtn44"), false), QStringLiteral("AB "));
    // SİL drops the last character and leaves empty text empty; KAPAT and the case key leave the
    // text unchanged.
    EXPECT_EQ(keyboardTextAfter("AB", key("sBitBtn45"), false), QStringLiteral("A"));
    EXPECT_EQ(keyboardTextAfter("", key("sBitBtn45"), false), QString());
    EXPECT_EQ(keyboardTextAfter("AB", key("sBitBtn46"), false), QStringLiteral("AB"));
    EXPECT_EQ(keyboardTextAfter("AB", key("sBitBtn52"), false), QStringLiteral("AB"));
    EXPECT_EQ(keyboardTextAfter("1", key("sBitBtn10"), false), QStringLiteral("10"));
}

class KeyboardSearchTest : public ::testing::Test
{
protected:
    // The names mix Turkish letters, a space and an apostrophe, so that matching must handle case
    // and quoting.
    void SetUp() override
    {
        ASSERT_TRUE(m_db.error().isEmpty());
        const test::ShopSeed seed(m_db.db());
        for (const QString& name :
             {QStringLiteral("ELMA"), QStringLiteral("ŞEKER"), QStringLiteral("BEL"), QStringLiteral("O'NEIL ÇAY")})
            seed.product(name).add();
        seed.customer(QStringLiteral("ZEYNEP IŞIK"));
        seed.customer(QStringLiteral("AHMET İNCE"));
    }

    test::TestDatabase m_db;
};

TEST_F(KeyboardSearchTest, FirstNameInNameOrder)
{
    const KeyboardSearch search(m_db.db());
    struct Case
    {
        KeyboardMode mode;
        const char* typed;
        const char* shown;
    };
    // The box shows the first name, in name order, that contains the typed text. "EL" matches both
    // BEL and ELMA, so BEL wins, and empty text shows BEL for the same reason. Text that matches
    // nothing, including "%", is shown as typed, so "%" matches no name. Customer search ignores
    // Turkish case ("ışı" finds IŞIK), and Barcode mode returns the typed text as it is.
    const Case cases[] = {
        {KeyboardMode::ProductName, "EL", "BEL"},
        {KeyboardMode::ProductName, "ş", "ŞEKER"},
        {KeyboardMode::ProductName, "'NE", "O'NEIL ÇAY"},
        {KeyboardMode::ProductName, "", "BEL"},
        {KeyboardMode::ProductName, "KİVİ", "KİVİ"},
        {KeyboardMode::ProductName, "%", "%"},
        {KeyboardMode::Customer, "ışı", "ZEYNEP IŞIK"},
        {KeyboardMode::Customer, "ince", "AHMET İNCE"},
        {KeyboardMode::Barcode, "EL", "EL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString error;
        EXPECT_EQ(search.boxText(c.mode, QString::fromUtf8(c.typed), &error), QString::fromUtf8(c.shown));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

} // namespace
