/*
 * Tests parking a cart. ParkedCartStore::park moves every line of the current cart (CartStore)
 * into a numbered slot, and recall moves them back. ParkedCarts reads the slots to build each
 * button's text and amount, and decides what opening the screen or pressing a slot should do.
 * Lines are stored in BeklemeTablo1 as text in Alan1 to Alan10, so one test reopens the database
 * file and checks that every field survives. Triggers that abort the delete step prove that both
 * park and recall are all or nothing.
 */
#include "sale/logic/ParkedCarts.h"
#include "data/Database.h"
#include "data/ParkedCartStore.h"
#include "support/db/TestDatabase.h"

#include <QSqlQuery>

#include "support/Money.h"

#include <gtest/gtest.h>

using namespace karven;
using karven::test::money;

namespace {

// Three lines that use every parked field: a weighed line, a free-price line with a purchase price and
// a line with a quote and Turkish letters in its name.
QList<CartLine> threeLines()
{
    // The weighed line's amount is 0.555 × 12.5 = 6.9375, which the cart keeps as 6.94.
    CartLine weighed;
    weighed.SatisNo = 41;
    weighed.UrunNo = 7;
    weighed.UrunAdi = QStringLiteral("DOMATES");
    weighed.UrunAciklamasi = QDateTime(QDate(2024, 3, 5), QTime(9, 15, 42));
    weighed.BirimAdedi = money("0.555");
    weighed.BirimSatisFiyati = money("12.5");

    CartLine freePrice;
    freePrice.SatisNo = 41;
    freePrice.UrunNo = 0;
    freePrice.UrunAdi = QStringLiteral("ŞARKÜTERİ");
    freePrice.UrunAciklamasi = QDateTime(QDate(2024, 3, 5), QTime(9, 16, 3));
    freePrice.BirimAdedi = Currency::fromUnits(1);
    freePrice.BirimSatisFiyati = money("10");
    freePrice.AlisFiyati = money("8");

    // The quoted line's amount is 3 × 1234.56 = 3703.68; the apostrophe and Turkish letters test
    // storage as text.
    CartLine quoted;
    quoted.SatisNo = 41;
    quoted.UrunNo = 12;
    quoted.UrunAdi = QStringLiteral("ÇİĞ KÖFTE 'acılı'");
    quoted.UrunAciklamasi = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    quoted.BirimAdedi = Currency::fromUnits(3);
    quoted.BirimSatisFiyati = money("1234.56");
    return {weighed, freePrice, quoted};
}

// The fields that must survive parking; the line number is the cart's own and is new after a recall.
void expectSameLines(const QList<CartLine>& actual, const QList<CartLine>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].SatisNo, expected[i].SatisNo);
        EXPECT_EQ(actual[i].UrunNo, expected[i].UrunNo);
        EXPECT_EQ(actual[i].UrunAdi, expected[i].UrunAdi);
        EXPECT_EQ(actual[i].UrunAciklamasi, expected[i].UrunAciklamasi);
        EXPECT_EQ(actual[i].BirimAdedi, expected[i].BirimAdedi);
        EXPECT_EQ(actual[i].BirimSatisFiyati, expected[i].BirimSatisFiyati);
        EXPECT_EQ(actual[i].UrunSatisTutari, expected[i].UrunSatisTutari);
        EXPECT_EQ(actual[i].AlisFiyati, expected[i].AlisFiyati);
    }
}

class ParkedCartsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString(); }

    // add takes each line by reference, so the returned copies hold what the cart filled in,
    // including UrunSatisTutari, which threeLines never sets.
    QList<CartLine> fillCart(QList<CartLine> lines)
    {
        CartStore cart(m_db.db());
        for (CartLine& line : lines) {
            QString error;
            EXPECT_TRUE(cart.add(line, &error)) << error.toStdString();
        }
        return lines;
    }

    QList<CartLine> cartLines() const { return CartStore(m_db.db()).lines(); }
    QList<CartLine> slotLines(int slot) const { return ParkedCartStore(m_db.db()).lines(slot); }

    test::TestDatabase m_db;
};

TEST_F(ParkedCartsTest, ParkedLinesComeBackWithEveryFieldAfterARestart)
{
    const QList<CartLine> parked = fillCart(threeLines());
    const Currency total = CartStore(m_db.db()).total();
    // The total is the sum of the rounded line amounts: 6.94 + 10 + 3703.68 = 3720.62.
    ASSERT_EQ(total, money("6.94") + money("10") + money("3703.68"));

    QString error;
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(2, &error)) << error.toStdString();
    EXPECT_TRUE(cartLines().isEmpty());

    // The program ends and starts again: a new connection to the same file.
    Database::close(m_db.connectionName());
    ASSERT_TRUE(Database::open(m_db.path(), m_db.connectionName()).ok());

    // Built only after reopening, so the views come from the stored rows alone; views[1] is slot
    // 2.
    const ParkedCarts carts(m_db.db());
    const QList<ParkingSlot> views = carts.slotViews();
    EXPECT_FALSE(views[0].occupied);
    EXPECT_TRUE(views[1].occupied);
    EXPECT_EQ(views[1].action, QStringLiteral("BEKLEYEN\r\nÇEK"));
    // The amount uses a dot to group thousands and a comma as the decimal mark.
    EXPECT_EQ(views[1].amount, QStringLiteral("Tutar :3.720,62"));

    ASSERT_TRUE(ParkedCartStore(m_db.db()).recall(2, &error)) << error.toStdString();
    expectSameLines(cartLines(), parked);
    EXPECT_EQ(CartStore(m_db.db()).total(), total);
    EXPECT_FALSE(ParkedCartStore(m_db.db()).isOccupied(2));
    EXPECT_TRUE(carts.allFree());
}

TEST_F(ParkedCartsTest, RowsHoldTheLineAsShopText)
{
    fillCart(threeLines());
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(1));
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(q.exec("SELECT Alan1, Alan2, Alan3, Alan4, Alan5, Alan6, Alan7, Alan8, Alan9, Alan10 "
                       "FROM BeklemeTablo1 ORDER BY Kimlik"));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 10; ++i)
            row << q.value(i).toString();
        rows << row;
    }
    ASSERT_EQ(rows.size(), 3);
    // For the weighed line, Alan1 is UrunNo, Alan3 is SatisNo and Alan4 is the name; numbers are
    // written with a comma. Alan5 is the quantity, Alan7 the price and Alan8 the amount, while
    // Alan2, Alan9 and Alan10 are empty.
    EXPECT_EQ(rows[0], (QStringList{"7", "", "41", "DOMATES", "0,555", "2024-03-05 09:15:42", "12,5", "6,94", "", ""}));
    // Alan9 holds the purchase price, which only the free-price line has.
    EXPECT_EQ(rows[1][8], QStringLiteral("8"));
    EXPECT_EQ(rows[2][6], QStringLiteral("1234,56"));
}

TEST_F(ParkedCartsTest, SlotAmountsAndPrefixes)
{
    // Slot 3 gets 12.5 + 7.5 = 20 and slot 1 gets 12.5, so the two amount texts can be compared.
    CartLine a = threeLines()[2];
    a.BirimAdedi = Currency::fromUnits(1);
    a.BirimSatisFiyati = money("12.5");
    CartLine b = a;
    b.BirimSatisFiyati = money("7.5");
    fillCart({a, b});
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(3));
    fillCart({a});
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(1));

    const QList<ParkingSlot> views = ParkedCarts(m_db.db()).slotViews();
    EXPECT_EQ(views[0].amount, QStringLiteral("Tutar :12,50"));
    EXPECT_EQ(views[1].amount, QString());
    EXPECT_EQ(views[1].action, QStringLiteral("BEKLEMEYE\r\nAL"));
    // Slot 3's amount has a space after the colon where slot 1's has none. Free slot 2 shows no
    // amount and offers to park instead.
    EXPECT_EQ(views[2].amount, QStringLiteral("Tutar : 20,00"));
}

// Parking copies the lines to the slot and then empties the cart. With the delete aborted, the
// copy must be undone and the slot left free.
TEST_F(ParkedCartsTest, FailureBetweenTheStepsOfAParkLeavesTheLinesInTheCart)
{
    const QList<CartLine> lines = fillCart(threeLines());
    // The second step of parking empties the cart; make it fail.
    m_db.exec("CREATE TRIGGER fail_cart_delete BEFORE DELETE ON GeciciSatilanUrunler "
              "BEGIN SELECT RAISE(ABORT, 'disk gone'); END");

    QString error;
    EXPECT_FALSE(ParkedCartStore(m_db.db()).park(1, &error));
    EXPECT_FALSE(error.isEmpty());
    expectSameLines(cartLines(), lines);
    EXPECT_TRUE(slotLines(1).isEmpty());
    EXPECT_FALSE(ParkedCartStore(m_db.db()).isOccupied(1));
}

// The current cart must keep its own line, and slot 1 must keep what was parked there.
TEST_F(ParkedCartsTest, FailureBetweenTheStepsOfARecallLeavesBothSidesAsTheyWere)
{
    const QList<CartLine> parked = fillCart(threeLines());
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(1));
    CartLine other = parked[0];
    other.UrunAdi = QStringLiteral("EKMEK");
    const QList<CartLine> current = fillCart({other});
    // The last step of a recall empties the slot; make it fail.
    m_db.exec("CREATE TRIGGER fail_slot_delete BEFORE DELETE ON BeklemeTablo1 "
              "BEGIN SELECT RAISE(ABORT, 'disk gone'); END");

    EXPECT_FALSE(ParkedCartStore(m_db.db()).recall(1));
    expectSameLines(cartLines(), current);
    expectSameLines(slotLines(1), parked);
}

// Parking an empty cart is refused, as are recalling a free slot and parking in slot 4.
TEST_F(ParkedCartsTest, RefusesAnOccupiedSlotAnEmptyCartAndAFreeRecall)
{
    ParkedCartStore store(m_db.db());
    QString error;
    EXPECT_FALSE(store.park(1, &error));
    EXPECT_EQ(error, QStringLiteral("Beklemeye Alınacak Ürünler Listesi Boş."));
    EXPECT_FALSE(store.recall(1, &error));
    EXPECT_FALSE(store.park(4, &error));

    fillCart(threeLines());
    ASSERT_TRUE(store.park(1));
    const QList<CartLine> second = fillCart({threeLines()[0]});
    // An occupied slot refuses a second park and leaves the new cart as it was.
    EXPECT_FALSE(store.park(1, &error));
    EXPECT_EQ(error, QStringLiteral("Bu bekleme yeri dolu."));
    expectSameLines(cartLines(), second);
    EXPECT_EQ(slotLines(1).size(), 3);
}

// Opening is NothingToPark only when the cart is empty and every slot is free, and NoFreeSlot when
// the cart has lines and slots 1 to 3 are all taken. A press parks into a free slot from a
// non-empty cart and recalls an occupied slot into an empty cart. With lines on both sides it asks
// first, and with nothing on either side it does nothing.
TEST_F(ParkedCartsTest, OpeningAndPressDecisions)
{
    const ParkedCarts carts(m_db.db());
    EXPECT_EQ(carts.opening(), ParkedCarts::Opening::NothingToPark);
    EXPECT_EQ(carts.press(1), ParkedCarts::Press::NothingToPark);

    // A cart of a zero-amount line still has something to park.
    CartLine zero = threeLines()[0];
    zero.BirimSatisFiyati = Currency();
    fillCart({zero});
    EXPECT_EQ(carts.opening(), ParkedCarts::Opening::Open);
    EXPECT_EQ(carts.press(1), ParkedCarts::Press::Park);

    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(1));
    EXPECT_EQ(carts.opening(), ParkedCarts::Opening::Open);
    EXPECT_EQ(carts.press(1), ParkedCarts::Press::Recall);
    EXPECT_EQ(carts.press(2), ParkedCarts::Press::NothingToPark);

    fillCart({zero});
    // The cart has lines and slot 1 is occupied, so recall needs the cashier's consent.
    EXPECT_EQ(carts.press(1), ParkedCarts::Press::AskThenRecall);
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(2));
    fillCart({zero});
    ASSERT_TRUE(ParkedCartStore(m_db.db()).park(3));
    EXPECT_EQ(carts.opening(), ParkedCarts::Opening::Open);
    fillCart({zero});
    EXPECT_EQ(carts.opening(), ParkedCarts::Opening::NoFreeSlot);
}

} // namespace
