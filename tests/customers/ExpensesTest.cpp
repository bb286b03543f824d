/*
 * Tests the date-range check and the expense entry form, then the expense totals. checkDateRange
 * reports the first rule a pair of dates breaks, and which picker should take focus. saveExpense
 * validates name and amount text in a fixed order and inserts a row only when all checks pass.
 * expenseTotals and daySummaryStatistics read what ExpenseStore inserted and removed. A failed
 * insert must leave the snapshot unchanged.
 */
#include "CustomersFixture.h"

#include "customers/logic/DateRangeCheck.h"
#include "customers/logic/Expenses.h"
#include "customers/logic/SalesStatistics.h"
#include "data/ExpenseStore.h"

using namespace karven;
using namespace karven::test;

TEST(DateRangeCheck, FirstFailingRuleNamesItsPicker)
{
    using Picker = DateRangeProblem::Picker;
    // A fixed today, so the future-date rules do not depend on the clock.
    const QDate today(2024, 3, 10);
    struct Case
    {
        QDate start;
        QDate end;
        const char* message;
        Picker focus;
    };
    // An end date equal to today is allowed. A start after the end puts focus on the End picker.
    const Case cases[] = {
        {QDate(2024, 3, 1), QDate(2024, 3, 10), "", Picker::None},
        {QDate(2024, 3, 10), QDate(2024, 3, 10), "", Picker::None},
        {QDate(2024, 3, 11), QDate(2024, 3, 12),
         "Başlangıç Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz.", Picker::Start},
        {QDate(2024, 3, 1), QDate(2024, 3, 11),
         "Bitiş Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz .", Picker::End},
        {QDate(2024, 3, 9), QDate(2024, 3, 8),
         "Başlangıç Tarihi Bitiş tarihinden sonra olamaz. Lütfen düzeltip tekrar deneyiniz .", Picker::End},
    };
    for (const Case& c : cases) {
        const DateRangeProblem problem = checkDateRange(c.start, c.end, today);
        EXPECT_EQ(problem.message, QString::fromUtf8(c.message)) << c.start.toString().toStdString();
        EXPECT_EQ(problem.focus, c.focus) << c.start.toString().toStdString();
    }
}

TEST_F(CustomersTest, ExpenseChecksInTheirOrder)
{
    using Field = ExpenseSave::Field;
    struct Case
    {
        const char* name;
        const char* amount;
        const char* message;
        Field field;
    };
    // An empty amount is reported before an empty name. The name is checked before the amount is
    // parsed, since "abc" with no name gets the name message. A name of only spaces is accepted
    // and saved.
    const Case cases[] = {
        {"", "", "Lütfen Miktarı Boş Bırakmayınız.", Field::Amount},
        {"Kira", "", "Lütfen Miktarı Boş Bırakmayınız.", Field::Amount},
        {"", "150", "Lütfen Giderin Ne Olduğunu Yazınız.", Field::Name},
        {"", "abc", "Lütfen Giderin Ne Olduğunu Yazınız.", Field::Name},
        {"Kira", "1.250", "Miktar Geçerli Bir Sayı Değil. Lütfen Rakam ve Virgül İle Yazınız.", Field::Amount},
        {"Kira", "0", "Miktar Sıfırdan Büyük Olmalıdır.", Field::Amount},
        {"Kira", "-3", "Miktar Sıfırdan Büyük Olmalıdır.", Field::Amount},
        {"Kira", "1,005", "Miktar En Fazla İki Ondalık Basamak Olabilir.", Field::Amount},
        // The shop's one amount bound: nothing the money text would show rounded.
        {"Kira", "123456789,12", "Miktar En Fazla 99.999.999,99 Olabilir.", Field::Amount},
        {"Kira", "12,5", "Yeni Masraf & Gider Kaydedildi.", Field::None},
        {"  ", "1", "Yeni Masraf & Gider Kaydedildi.", Field::None},
    };
    const QDate day(2024, 3, 10);
    for (const Case& c : cases) {
        // Counting before each case lets the row count check that a row was added exactly when
        // saved is true.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM MasrafGiderler"));
        const ExpenseSave save =
            saveExpense(db(), {QString::fromUtf8(c.name), QStringLiteral("not"), QString::fromUtf8(c.amount)}, day);
        EXPECT_EQ(save.message, QString::fromUtf8(c.message)) << c.name << "/" << c.amount;
        EXPECT_EQ(save.field, c.field) << c.name << "/" << c.amount;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MasrafGiderler")), before + (save.saved ? 1 : 0));
    }
    // The first saved row is Kira at 12,5, stored as 125000 with an ISO date and a paid flag of 0.
    EXPECT_EQ(database
                  .scalar(QStringLiteral("SELECT Miktar || '/' || Tarih || '/' || GiderAdi || '/' || "
                                         "GiderAciklamasi || '/' || GiderOdendi FROM MasrafGiderler "
                                         "ORDER BY Kimlik LIMIT 1"))
                  .toString(),
              QStringLiteral("125000/2024-03-10/Kira/not/0"));
    // 256 characters is one past the limit. The valid amount "1" leaves the length rule as the
    // only one that fails.
    const ExpenseSave tooLong = saveExpense(db(), {QString(256, u'x'), QString(), QStringLiteral("1")}, day);
    EXPECT_EQ(tooLong.message, QStringLiteral("Gider en fazla 255 karakter olabilir."));
    EXPECT_EQ(tooLong.field, Field::Name);
}

TEST_F(CustomersTest, ExpenseTotalsOfTodayAndTheLast30Days)
{
    const QDate today = QDate::currentDate();
    ExpenseStore store(db());
    EXPECT_EQ(expenseTotals(db(), today)->today, Currency());
    // Today holds 150 + 0,5 = 150,5. The last 30 days cover days 0 to 30: 150 + 0,5 + 20 + 7 =
    // 177,5, and day 31 is left out. total(today − 31, today − 30) takes both ends, giving 1000 +
    // 7 = 1007.
    for (const auto& [daysAgo, amount] : {std::pair{0, "150"}, {0, "0.5"}, {1, "20"}, {30, "7"}, {31, "1000"}}) {
        Expense e;
        e.GiderAdi = QStringLiteral("Gider");
        e.Tarih = today.addDays(-daysAgo);
        e.Miktar = money(amount);
        ASSERT_TRUE(store.insert(e));
    }
    const ExpenseTotals totals = *expenseTotals(db(), today);
    EXPECT_EQ(totals.today, money("150.5"));
    EXPECT_EQ(totals.last30Days, money("177.5"));
    EXPECT_EQ(daySummaryStatistics(db(), today)->expenses, money("150.5"));
    EXPECT_EQ(*store.total(today.addDays(-31), today.addDays(-30)), money("1007"));

    // The lowest Kimlik here is today's 150, so removing it leaves 0,5 for today.
    const qint64 first = database.scalar(QStringLiteral("SELECT MIN(Kimlik) FROM MasrafGiderler")).toLongLong();
    EXPECT_TRUE(store.remove(first));
    EXPECT_EQ(expenseTotals(db(), today)->today, money("0.5"));
    EXPECT_EQ(daySummaryStatistics(db(), today)->expenses, money("0.5"));
    QString error;
    // Removing the same id again fails and says so.
    EXPECT_FALSE(store.remove(first, &error));
    EXPECT_EQ(error, QStringLiteral("Bu gider artık kayıtlı değil."));

    // The trigger stays until the test ends. Each test gets a new fixture, so it does not reach
    // other tests.
    database.exec(QStringLiteral("CREATE TEMP TRIGGER fail BEFORE INSERT ON MasrafGiderler "
                                 "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    const QStringList before = snapshot();
    const ExpenseSave failed = saveExpense(db(), {QStringLiteral("Kira"), QString(), QStringLiteral("5")}, today);
    EXPECT_FALSE(failed.saved);
    EXPECT_TRUE(failed.message.contains(QStringLiteral("disk dolu")));
    EXPECT_EQ(snapshot(), before);
}
