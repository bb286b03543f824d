/*
 * Tests taking sold lines back and cancelling whole receipts through SaleStore. A return must put
 * the stock back and lower the receipt's total. For a credit customer it must also lower the debt
 * by what the receipt still charged. The receipt is deleted when its last line goes. The fixture
 * posts the worked credit sale. The cases then cover both return orders, walk-in sales, lines
 * without a product, amounts below zero, the confirmation questions, failing writes, the day
 * summary and the customer list.
 */
#include "CustomersFixture.h"

#include "customers/logic/SaleReturns.h"
#include "customers/logic/SalesStatistics.h"

using namespace karven;
using namespace karven::test;

namespace {

// The worked sale: a credit sale of lines 30 + 70 with a discount of 10 to a customer who owed 50, who then
// owes 140; and the same goods sold to a walk-in customer for cash.
class SaleReturns : public CustomersTest
{
protected:
    void SetUp() override
    {
        CustomersTest::SetUp();
        ayse = seed().customer(QStringLiteral("Ayşe Yılmaz"), money("50"));
        tea = product(QStringLiteral("Çay"), "30");
        sugar = product(QStringLiteral("Şeker"), "70");
        // The debt becomes 50 + (30 + 70 − 10) = 140, and the stock of each product drops from 10
        // to 9.
        credit = sell(PaymentType::Veresiye, ayse, {{tea, "1", "30"}, {sugar, "1", "70"}}, "10");
        ASSERT_EQ(credit.header.ToplamTutar, money("90"));
        ASSERT_EQ(debtOf(ayse), money("140"));
        ASSERT_EQ(credit.lines.size(), 2);
    }

    // Finds the line number of the first line for the product. On a miss it records a failure and
    // returns 0.
    qint64 lineOf(const Sale& sale, qint64 urunNo) const
    {
        for (const SaleLine& line : sale.lines) {
            if (line.UrunNo == urunNo)
                return line.UrunSatisNo;
        }
        ADD_FAILURE() << "no line of product " << urunNo;
        return 0;
    }

    // effect reports the debtor, the amount taken back and whether the receipt was deleted.
    ReturnEffect returnLine(qint64 urunSatisNo)
    {
        ReturnEffect effect;
        QString error;
        EXPECT_TRUE(SaleStore(db()).returnLine(urunSatisNo, &effect, &error)) << error.toStdString();
        return effect;
    }

    qint64 ayse = 0;
    qint64 tea = 0;
    qint64 sugar = 0;
    Sale credit;
};

} // namespace

TEST_F(SaleReturns, LineReturnsOfTheWorkedCreditSale)
{
    // Each step: the line taken back, then the receipt's total (none: deleted) and the debt.
    struct Step
    {
        const char* line;
        const char* total;
        const char* debt;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // The discount stays on the receipt, so the second line gives back less. Returning 30 first:
    // total 90 → 60 and debt 140 → 110, then the last line takes back 60 and the debt is 50.
    // Returning 70 first: total 20 and debt 70, then 20 comes back and the debt is 50. Either
    // order ends at the debt from before the sale.
    const Case cases[] = {
        {"30 then 70", {{"Çay", "60", "110"}, {"Şeker", nullptr, "50"}}},
        {"70 then 30", {{"Şeker", "20", "70"}, {"Çay", nullptr, "50"}}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sale of the set-up, then the same sale again once the first is all taken back.
        const Sale sale =
            first ? credit : sell(PaymentType::Veresiye, ayse, {{tea, "1", "30"}, {sugar, "1", "70"}}, "10");
        first = false;
        ASSERT_EQ(debtOf(ayse), money("140"));
        for (const Step& step : c.steps) {
            const qint64 urunNo = QString::fromUtf8(step.line) == QStringLiteral("Çay") ? tea : sugar;
            const ReturnEffect effect = returnLine(lineOf(sale, urunNo));
            EXPECT_EQ(effect.debtor, ayse);
            EXPECT_EQ(effect.receiptDeleted, step.total == nullptr) << step.line;
            const std::optional<Sale> left = saleOf(sale.header.SatisNo);
            if (step.total) {
                ASSERT_TRUE(left) << step.line;
                EXPECT_EQ(left->header.ToplamTutar, money(step.total)) << step.line;
            } else {
                EXPECT_FALSE(left) << step.line;
            }
            EXPECT_EQ(debtOf(ayse), money(step.debt)) << step.line;
        }
        // Every line was returned, so both stocks are back at 10 and no sold line remains.
        EXPECT_EQ(stockOf(tea), money("10"));
        EXPECT_EQ(stockOf(sugar), money("10"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SatilanUrunler")), 0);
    }
}

TEST_F(SaleReturns, CancellingTheReceiptTakesBackAllItCharged)
{
    QString error;
    ReturnEffect effect;
    // Whichever line is selected, the whole receipt goes.
    ASSERT_TRUE(SaleStore(db()).cancelReceipt(credit.header.SatisNo, &effect, &error)) << error.toStdString();
    // 90 is the receipt total after the discount, not the 100 of its lines.
    EXPECT_EQ(effect.takenBack, money("90"));
    EXPECT_TRUE(effect.receiptDeleted);
    EXPECT_EQ(debtOf(ayse), money("50"));
    EXPECT_FALSE(saleOf(credit.header.SatisNo));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SatilanUrunler")), 0);
    EXPECT_EQ(stockOf(tea), money("10"));
    EXPECT_EQ(stockOf(sugar), money("10"));
}

TEST_F(SaleReturns, WalkInSalesLeaveEveryDebtAsItWas)
{
    // A Nakit sale with customer 0. The tea line is 2 × 30 = 60.
    const Sale cash = sell(PaymentType::Nakit, 0, {{tea, "2", "30"}, {sugar, "1", "70"}});
    const ReturnEffect effect = returnLine(lineOf(cash, tea));
    EXPECT_EQ(effect.debtor, 0);
    EXPECT_EQ(effect.takenBack, money("60"));
    EXPECT_EQ(saleOf(cash.header.SatisNo)->header.ToplamTutar, money("70"));
    EXPECT_TRUE(SaleStore(db()).cancelReceipt(cash.header.SatisNo));
    EXPECT_EQ(debtOf(ayse), money("140"));
    EXPECT_EQ(stockOf(tea), money("9")); // 10 − 1 on credit − 2 in cash + 2 back
    EXPECT_EQ(stockOf(sugar), money("9"));
}

TEST_F(SaleReturns, LinesWithoutProductAndDiscountsThatEatTheRest)
{
    // A free-price line (UrunNo 0) and a line whose product was deleted meanwhile: no stock moves and no
    // product row appears; the receipt and the debt follow as for any line.
    const qint64 gone = product(QStringLiteral("Eski Ürün"), "5");
    const Sale sale = sell(PaymentType::Veresiye, ayse, {{0, "1", "15"}, {gone, "2", "5"}, {tea, "1", "30"}}, "30");
    ASSERT_EQ(sale.header.ToplamTutar, money("25"));
    database.exec(QStringLiteral("DELETE FROM Urunler WHERE UrunNo = %1").arg(gone));
    // Counted after the delete, so the check below proves the returns did not recreate the deleted
    // product.
    const int products = count(QStringLiteral("SELECT COUNT(*) FROM Urunler"));
    const Currency debt = debtOf(ayse);

    // The free-price line of 15 brings the total from 25 to 10 and takes 15 off the debt.
    returnLine(lineOf(sale, 0));
    EXPECT_EQ(saleOf(sale.header.SatisNo)->header.ToplamTutar, money("10"));
    EXPECT_EQ(debtOf(ayse), debt - money("15"));
    // The discount (30) now equals the lines still on it: the total reaches 0 and the receipt stays with its
    // line, which must not lose its header.
    returnLine(lineOf(sale, gone));
    const std::optional<Sale> left = saleOf(sale.header.SatisNo);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->header.ToplamTutar.isZero());
    EXPECT_EQ(left->lines.size(), 1);
    EXPECT_EQ(debtOf(ayse), debt - money("25"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Urunler")), products);

    // Nothing left of the charge: the last line goes with the receipt and the debt stays.
    const ReturnEffect last = returnLine(lineOf(sale, tea));
    EXPECT_TRUE(last.takenBack.isZero());
    EXPECT_TRUE(last.receiptDeleted);
    EXPECT_FALSE(saleOf(sale.header.SatisNo));
    EXPECT_EQ(debtOf(ayse), debt - money("25"));
}

// Amounts below zero that another program wrote give nothing back: a return or a cancellation never raises a
// debt.
TEST_F(SaleReturns, AmountsBelowZeroWrittenElsewhereNeverRaiseTheDebt)
{
    struct Case
    {
        const char* name;
        const char* write; // with the sale for :sale and the tea line for :line
        bool cancel;
    };
    // −200000 is −20 and −50000 is −5 in ten-thousandths.
    const Case cases[] = {
        {"line below zero, line returned",
         "UPDATE SatilanUrunler SET UrunSatisTutari = -200000 WHERE UrunSatisNo = :line", false},
        {"receipt below zero, line returned", "UPDATE Satislar SET ToplamTutar = -50000 WHERE SatisNo = :sale", false},
        {"receipt below zero, cancelled", "UPDATE Satislar SET ToplamTutar = -50000 WHERE SatisNo = :sale", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sale without a discount for each case, so one case's write does not carry into the
        // next.
        const Sale sale = sell(PaymentType::Veresiye, ayse, {{tea, "1", "30"}, {sugar, "1", "70"}});
        const qint64 teaLine = lineOf(sale, tea);
        database.exec(QString::fromLatin1(c.write)
                          .replace(QStringLiteral(":sale"), QString::number(sale.header.SatisNo))
                          .replace(QStringLiteral(":line"), QString::number(teaLine)));
        const Currency debt = debtOf(ayse);
        ReturnEffect effect;
        QString error;
        ASSERT_TRUE(c.cancel ? SaleStore(db()).cancelReceipt(sale.header.SatisNo, &effect, &error)
                             : SaleStore(db()).returnLine(teaLine, &effect, &error))
            << error.toStdString();
        EXPECT_TRUE(effect.takenBack.isZero());
        EXPECT_EQ(debtOf(ayse), debt);
    }
}

TEST_F(SaleReturns, QuestionsSayWhatHappensToTheDebt)
{
    const SaleStore store(db());
    // lineReturnEffect and receiptCancelEffect work out the effect without writing. The question
    // adds the debt sentence with the amount taken back.
    EXPECT_EQ(lineReturnQuestion(*store.lineReturnEffect(lineOf(credit, tea))),
              QStringLiteral("Seçili Stoğu Iade Almak İstediğinizden Emin misiniz ? Bu İşlem Karşılığında "
                             "Müşterinin Borcu 30 TL Azalacak."));
    EXPECT_EQ(receiptCancelQuestion(*store.receiptCancelEffect(credit.header.SatisNo)),
              QStringLiteral("Seçili Satışı İptal Etmek İstediğinizden Emin misiniz ? Bu İşlem Karşılığında "
                             "Müşterinin Borcu 90 TL Azalacak."));
    // With customer 0 the question carries no debt sentence and ends after the space.
    const Sale cash = sell(PaymentType::Kart, 0, {{tea, "0.5", "25"}});
    EXPECT_EQ(lineReturnQuestion(*store.lineReturnEffect(lineOf(cash, tea))),
              QStringLiteral("Seçili Stoğu Iade Almak İstediğinizden Emin misiniz ? "));
    EXPECT_EQ(receiptCancelQuestion(*store.receiptCancelEffect(cash.header.SatisNo)),
              QStringLiteral("Seçili Satışı İptal Etmek İstediğinizden Emin misiniz ? "));
    // 12,5 is written as the shop writes plain amounts.
    const Sale half = sell(PaymentType::Veresiye, ayse, {{tea, "0.5", "25"}, {sugar, "1", "70"}});
    EXPECT_EQ(lineReturnQuestion(*store.lineReturnEffect(lineOf(half, tea))),
              QStringLiteral("Seçili Stoğu Iade Almak İstediğinizden Emin misiniz ? Bu İşlem Karşılığında "
                             "Müşterinin Borcu 12,5 TL Azalacak."));
}

TEST_F(SaleReturns, AFailureAnywhereLeavesEverythingAsItWas)
{
    // Each transaction made to fail at its last write, and at its first.
    struct Case
    {
        const char* name;
        const char* trigger;
        bool cancel;
    };
    // Line returns fail at their customer, product or receipt update, and cancellations at their
    // debt update or header delete. The snapshot comparison proves that everything before the
    // failure was rolled back. A null effect is accepted.
    const Case cases[] = {
        {"line, debt", "BEFORE UPDATE ON Musteriler", false},   {"line, stock", "BEFORE UPDATE ON Urunler", false},
        {"line, total", "BEFORE UPDATE ON Satislar", false},    {"receipt, debt", "BEFORE UPDATE ON Musteriler", true},
        {"receipt, header", "BEFORE DELETE ON Satislar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database.exec(QStringLiteral("CREATE TEMP TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")
                          .arg(QLatin1String(c.trigger)));
        const QStringList before = snapshot();
        QString error;
        const bool done = c.cancel ? SaleStore(db()).cancelReceipt(credit.header.SatisNo, nullptr, &error)
                                   : SaleStore(db()).returnLine(lineOf(credit, tea), nullptr, &error);
        EXPECT_FALSE(done);
        EXPECT_TRUE(error.contains(QStringLiteral("disk dolu"))) << error.toStdString();
        EXPECT_EQ(snapshot(), before);
        database.exec(QStringLiteral("DROP TRIGGER temp.fail"));
    }
}

TEST_F(SaleReturns, TheDaySummaryFollowsReturns)
{
    const Sale cash = sell(PaymentType::Nakit, 0, {{tea, "1", "30"}});
    // Reads the summary again on every call, so each check sees the state after the last step.
    const auto today = [this] { return *daySummaryStatistics(db(), QDate::currentDate()); };
    // 90 on credit + 30 in cash = 120.
    ASSERT_EQ(today().turnover, money("120"));
    returnLine(lineOf(credit, sugar));
    // Returning sugar leaves 90 − 70 = 20 on credit and a turnover of 20 + 30 = 50. The receipt
    // stays, so the sale count is still 2.
    EXPECT_EQ(today().credit, money("20"));
    EXPECT_EQ(today().turnover, money("50"));
    EXPECT_EQ(today().saleCount, 2);
    EXPECT_TRUE(SaleStore(db()).cancelReceipt(cash.header.SatisNo));
    EXPECT_TRUE(today().cash.isZero());
    EXPECT_EQ(today().saleCount, 1);
    // This is the credit receipt's last line, so its deletion brings the sale count to 0.
    returnLine(lineOf(credit, tea));
    EXPECT_EQ(today().saleCount, 0);
    EXPECT_TRUE(today().turnover.isZero());
}

TEST_F(SaleReturns, CustomerEntriesCarryTheirOwnNumber)
{
    const qint64 second = seed().customer(QStringLiteral("Ayşe Yılmaz"));
    const qint64 ali = seed().customer(QStringLiteral("Ali Çelik"));
    // The list starts with an empty entry for customer 0, then lists customers by name. Two
    // customers with the same name show the same text but keep their own numbers, ayse before
    // second.
    const QList<ReturnCustomerEntry> entries = returnCustomerEntries(db());
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].text.isEmpty());
    EXPECT_EQ(entries[0].MusteriNo, 0);
    EXPECT_EQ(entries[1].text, QStringLiteral("Ali Çelik ()"));
    EXPECT_EQ(entries[1].MusteriNo, ali);
    EXPECT_EQ(entries[2].text, QStringLiteral("Ayşe Yılmaz ()"));
    EXPECT_EQ(entries[3].text, entries[2].text);
    EXPECT_EQ(QList<qint64>({entries[2].MusteriNo, entries[3].MusteriNo}), QList<qint64>({ayse, second}));
}
