/*
 * Tests free-price selling, in which a typed amount is sold as one cart line named after a group
 * instead of a product. The plain tests cover the screen position of each of the twenty group
 * buttons, the purchase price derived from a group's Kar, and parsing of typed prices written with
 * a comma decimal mark. The FreePriceSaleTest fixture inserts Kategoriler rows into a test
 * database, sells through FreePriceSale, and reads the result back through CartStore. It also
 * checks that refused input leaves the cart empty.
 */
#include "sale/logic/FreePrice.h"
#include "support/db/TestDatabase.h"

#include <QSqlQuery>

#include "support/Money.h"

#include <gtest/gtest.h>

using namespace karven;
using karven::test::money;

namespace {

TEST(FreePriceTest, ButtonPositions)
{
    struct Case
    {
        int k;
        QPoint at;
    };
    // The buttons form rows of four, with each row 92 pixels below the last (y 20, 112, 204, 296,
    // 388); x moves a few pixels between rows, and 18 is the second column of the last row.
    const Case cases[] = {
        {1, {415, 20}},   {4, {784, 20}},   {5, {416, 112}},  {8, {785, 112}},  {9, {418, 204}},
        {13, {418, 296}}, {16, {787, 296}}, {17, {418, 388}}, {18, {541, 388}}, {20, {787, 388}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(freePriceButtonPosition(c.k), c.at);
    }
    // Only 1 to 20 have a place; 0 and 21 give no position.
    EXPECT_EQ(freePriceButtonPosition(0), std::nullopt);
    EXPECT_EQ(freePriceButtonPosition(21), std::nullopt);
}

TEST(FreePriceTest, PurchasePriceFromTheMargin)
{
    struct Case
    {
        const char* price;
        std::optional<Currency> kar;
        const char* expected;
    };
    // Every expectation matches price × (100 − kar) / 100 at four places, so a missing or zero Kar
    // keeps the price and 100 gives zero. Worked: 10 at 20 gives 8; 19.99 at 12.5 gives 17.49125,
    // kept as 17.4912; 0.0003 at 50 gives 0.00015, kept as 0.0002.
    const Case cases[] = {
        {"10", money("20"), "8"},
        {"10", std::nullopt, "10"},
        {"10", money("0"), "10"},
        {"10", money("100"), "0"},
        {"0.01", money("33.3333"), "0.0067"}, // 0,00666667 to four places
        {"19.99", money("12.5"), "17.4912"},  // 17,49125: the half goes to the even neighbour
        {"0.0001", money("50"), "0"},         // half a ten-thousandth rounds to even
        {"0.0003", money("50"), "0.0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(freePricePurchasePrice(money(c.price), c.kar), money(c.expected));
    }
}

TEST(FreePriceTest, TypedPrices)
{
    struct Case
    {
        const char* text;
        std::optional<Currency> price;
    };
    // A comma is the decimal mark and a dot groups thousands, so "1.250" is 1250 while "12.50" is
    // refused. Several commas, a lone comma, a minus sign, letters and empty text are refused too.
    const Case cases[] = {
        {"10", money("10")},   {"12,50", money("12.5")}, {"0,5", money("0.5")}, {"1.250", money("1250")},
        {"00", money("0")},    {"12.50", std::nullopt},  {",", std::nullopt},   {"1,2,3", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt},       {"-5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        EXPECT_EQ(parseFreePrice(QString::fromUtf8(c.text), &error), c.price);
        // The error text is filled exactly when parsing fails.
        EXPECT_EQ(error.isEmpty(), c.price.has_value());
    }
}

class FreePriceSaleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_db.error().isEmpty()); }

    // A null QVariant binds SQL NULL, which lets tests store a missing FiyatlaSat or Kar; the new
    // row's id is returned for sell().
    qint64 addGroup(const QString& name, const QVariant& fiyatlaSat, const QVariant& kar)
    {
        QSqlQuery q(m_db.db());
        q.prepare("INSERT INTO Kategoriler (KategoriAdi, FiyatlaSat, Kar) VALUES (?, ?, ?)");
        q.addBindValue(name);
        q.addBindValue(fiyatlaSat);
        q.addBindValue(kar);
        EXPECT_TRUE(q.exec());
        return q.lastInsertId().toLongLong();
    }

    test::TestDatabase m_db;
};

TEST_F(FreePriceSaleTest, SellsTheGroupLine)
{
    // Kar is stored in the raw fixed-point form of Currency.
    const qint64 group = addGroup(QStringLiteral("MANAV"), 1, money("20").raw());
    // With 56 the highest SatisNo in Satislar, the sold line is expected to carry 57.
    m_db.exec("INSERT INTO Satislar (SatisNo) VALUES (56)");

    QString error;
    CartLine added;
    ASSERT_TRUE(FreePriceSale(m_db.db()).sell(group, QStringLiteral("10"), &added, &error)) << error.toStdString();
    const QList<CartLine> lines = CartStore(m_db.db()).lines();
    ASSERT_EQ(lines.size(), 1);
    const CartLine& line = lines.first();
    // A free-price line has UrunNo 0 and takes the group's KategoriAdi as its name.
    EXPECT_EQ(line.UrunNo, 0);
    EXPECT_EQ(line.UrunAdi, QStringLiteral("MANAV"));
    EXPECT_EQ(line.SatisNo, 57);
    EXPECT_EQ(line.BirimAdedi, Currency::fromUnits(1));
    EXPECT_EQ(line.BirimSatisFiyati, money("10"));
    EXPECT_EQ(line.UrunSatisTutari, money("10"));
    // 10 with Kar 20 gives 10 × 80 / 100 = 8.
    EXPECT_EQ(line.AlisFiyati, money("8"));
    EXPECT_TRUE(line.UrunAciklamasi.isValid());
    EXPECT_EQ(added.UrunSatisNo, line.UrunSatisNo);
}

// Each sale reads Kar afresh: the first, with NULL, keeps 10 as AlisFiyati; the second, after
// setKar(25), gets 7.5.
TEST_F(FreePriceSaleTest, TheMarginIsReadAtTheSaleAndAnEmptyOneCountsAsZero)
{
    const qint64 group = addGroup(QStringLiteral("FIRIN"), 1, QVariant());
    ASSERT_TRUE(FreePriceSale(m_db.db()).sell(group, QStringLiteral("10")));
    ASSERT_TRUE(GroupStore(m_db.db()).setKar(group, money("25")));
    ASSERT_TRUE(FreePriceSale(m_db.db()).sell(group, QStringLiteral("10")));
    const QList<CartLine> lines = CartStore(m_db.db()).lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].AlisFiyati, money("10"));
    EXPECT_EQ(lines[1].AlisFiyati, money("7.5"));
}

TEST_F(FreePriceSaleTest, RefusesABadPriceAndAMissingGroupWithoutAddingALine)
{
    const qint64 group = addGroup(QStringLiteral("MANAV"), 1, 0);
    QString error;
    EXPECT_FALSE(FreePriceSale(m_db.db()).sell(group, QStringLiteral("12.50"), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    // group + 100 names no row, so the sale is refused.
    EXPECT_FALSE(FreePriceSale(m_db.db()).sell(group + 100, QStringLiteral("10"), nullptr, &error));
    EXPECT_TRUE(CartStore(m_db.db()).isEmpty());

    // A price beyond the till's limit, and one longer than any amount, are refused by that limit.
    for (const char* price : {"1.000.000.000", "8690000000000000001"}) {
        SCOPED_TRACE(price);
        EXPECT_FALSE(FreePriceSale(m_db.db()).sell(group, QString::fromLatin1(price), nullptr, &error));
        // Both prices get the same limit message, even the one too long for any amount.
        EXPECT_EQ(error, QStringLiteral("Birim fiyat en fazla 99.999.999,99 olabilir."));
    }
    EXPECT_TRUE(CartStore(m_db.db()).isEmpty());
}

// Groups whose FiyatlaSat is 2 or NULL get no button; of the 21 flagged groups, G1 through G20
// come back in the order they were added.
TEST_F(FreePriceSaleTest, OnlyTheFirstTwentyFlaggedGroupsGetButtons)
{
    addGroup(QStringLiteral("İKİ"), 2, 0);
    addGroup(QStringLiteral("BOŞ"), QVariant(), 0);
    for (int i = 1; i <= 21; ++i)
        addGroup(QStringLiteral("G%1").arg(i), 1, 0);
    const QList<FreePriceGroup> groups = FreePriceSale(m_db.db()).buttonGroups();
    ASSERT_EQ(groups.size(), 20);
    EXPECT_EQ(groups.first().KategoriAdi, QStringLiteral("G1"));
    EXPECT_EQ(groups.last().KategoriAdi, QStringLiteral("G20"));
}

} // namespace
