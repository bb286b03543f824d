/*
 * Tests paying off a customer's debt against a customer seeded with a debt of 100. checkPayment
 * validates the typed text against the debt. takeDebtPayment writes the payment row and lowers the
 * stored debt, and it checks the debt again itself. remainingDebt and paymentQuestion feed the
 * window while the amount is being typed. removeCustomer refuses while anything is owed either
 * way. A temporary trigger and snapshot comparisons prove that a failed payment leaves no partial
 * write.
 */
#include "CustomersFixture.h"

#include "customers/logic/DebtPayments.h"
#include "customers/logic/SalesStatistics.h"
#include "customers/logic/TypedAmount.h"

using namespace karven;
using namespace karven::test;

namespace {

class DebtPayments : public CustomersTest
{
protected:
    void SetUp() override
    {
        CustomersTest::SetUp();
        // A debt of 100 is the upper bound that every case in PaymentTable is checked against.
        ayse = seed().customer(QStringLiteral("Ayşe Yılmaz"), money("100"));
    }

    qint64 ayse = 0;
};

} // namespace

TEST_F(DebtPayments, PaymentTable)
{
    struct Case
    {
        const char* typed;
        const char* message; // nullptr: accepted
    };
    // A comma is the decimal separator and surrounding spaces are dropped. A dot is refused as not
    // a number, so "1.250" fails rather than meaning 1250. "100,01" is one cent over the debt.
    const Case cases[] = {
        {"40", nullptr},
        {"100", nullptr},
        {" 12,5 ", nullptr},
        {"100,01", "Ödenecek Miktar Müşterinin Borcundan Fazla. Lütfen Kontrol Edin."},
        {"0", "Ödenecek Miktar Sıfırdan Büyük Olmalıdır."},
        {"0,00", "Ödenecek Miktar Sıfırdan Büyük Olmalıdır."},
        {"-5", "Ödenecek Miktar Sıfırdan Büyük Olmalıdır."},
        {"1.250", "Ödenecek Miktar Geçerli Bir Sayı Değil. Lütfen Rakam ve Virgül İle Yazınız."},
        {"12a", "Ödenecek Miktar Geçerli Bir Sayı Değil. Lütfen Rakam ve Virgül İle Yazınız."},
        {"10,005", "Ödenecek Miktar En Fazla İki Ondalık Basamak Olabilir."},
        {"", "Lütfen Ödenecek Miktarı Girin."},
        {"   ", "Lütfen Ödenecek Miktarı Girin."},
    };
    for (const Case& c : cases) {
        const PaymentCheck check = checkPayment(QString::fromUtf8(c.typed), money("100"));
        EXPECT_EQ(check.ok, c.message == nullptr) << c.typed;
        EXPECT_EQ(check.message, c.message ? QString::fromUtf8(c.message) : QString()) << c.typed;
    }
    // The shop's one amount bound: the largest amount the money text shows to the last digit.
    EXPECT_TRUE(checkPayment(QStringLiteral("99999999,99"), money("99999999.99")).ok);
    // Both amounts are under the debt of 200000000 passed in, so only the bound message can be
    // returned.
    for (const char* tooLarge : {"100000000", "123456789,12"}) {
        EXPECT_EQ(checkPayment(QString::fromLatin1(tooLarge), money("200000000")).message,
                  QStringLiteral("Ödenecek Miktar En Fazla 99.999.999,99 Olabilir."))
            << tooLarge;
    }
}

TEST_F(DebtPayments, APaymentLowersTheDebtAndIsRecordedForToday)
{
    const QDate today = QDate::currentDate();
    const PaymentCheck check = checkPayment(QStringLiteral("40"), debtOf(ayse));
    ASSERT_TRUE(check.ok);
    // An empty string means the payment was taken.
    EXPECT_EQ(takeDebtPayment(db(), ayse, check.amount, today), QString());
    EXPECT_EQ(debtOf(ayse), money("60"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Odemeler")), 1);
    // The stored amount for 40 is 400000, so amounts are kept in ten-thousandths. The date is
    // written in ISO form.
    EXPECT_EQ(database
                  .scalar(QStringLiteral("SELECT MusteriNo || '/' || OdemeMiktari || '/' || OdemeTarihi "
                                         "FROM Odemeler"))
                  .toString(),
              QStringLiteral("%1/400000/%2").arg(ayse).arg(today.toString(Qt::ISODate)));
    EXPECT_EQ(daySummaryStatistics(db(), today)->payments, money("40"));

    // The window showed 60, but a credit sale or another till changed it meanwhile: checked again inside.
    database.exec(QStringLiteral("UPDATE Musteriler SET ToplamBorc = 100000 WHERE MusteriNo = %1").arg(ayse));
    EXPECT_EQ(takeDebtPayment(db(), ayse, money("50"), today),
              QStringLiteral("Ödenecek Miktar Müşterinin Borcundan Fazla. Lütfen Kontrol Edin."));
    EXPECT_EQ(debtOf(ayse), money("10"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Odemeler")), 1);
    EXPECT_EQ(takeDebtPayment(db(), 999, money("1"), today), QStringLiteral("Bu müşteri artık kayıtlı değil."));
}

TEST_F(DebtPayments, RemainingDebtWhileTyping)
{
    EXPECT_EQ(remainingDebt(money("100"), QStringLiteral("40")), money("60"));
    // The result can go below zero: 100 − 100,5 = −0,5. Empty or unparseable text gives an empty
    // optional instead.
    EXPECT_EQ(remainingDebt(money("100"), QStringLiteral("100,5")), money("-0.5"));
    EXPECT_EQ(remainingDebt(money("100"), QStringLiteral("0")), money("100"));
    EXPECT_FALSE(remainingDebt(money("100"), QString()));
    EXPECT_FALSE(remainingDebt(money("100"), QStringLiteral("1.250")));
    EXPECT_EQ(paymentQuestion(QStringLiteral("Ayşe Yılmaz"), QStringLiteral("40")),
              QStringLiteral("Müşteri Adı : Ayşe Yılmaz,    Ödenen Miktar : 40 TL"));
}

TEST_F(DebtPayments, OnlyACustomerWhoOwesNothingCanBeDeleted)
{
    // settled owes nothing once its credit sale of 10 is paid back with 10. creditor is owed 5,
    // and cent owes one cent, which is already enough to refuse.
    const qint64 settled = seed().customer(QStringLiteral("Borçsuz"));
    const qint64 creditor = seed().customer(QStringLiteral("Alacaklı"), money("-5"));
    const qint64 cent = seed().customer(QStringLiteral("Kuruş"), money("0.01"));
    const Sale sale = sell(PaymentType::Veresiye, settled, {{product(QStringLiteral("Çay"), "10"), "1", "10"}});
    takeDebtPayment(db(), settled, money("10"), QDate::currentDate());

    EXPECT_EQ(removeCustomer(db(), cent),
              QStringLiteral("Bu Müşterinin Borcu Olduğundan Kayıtlardan Silmenize İzin Verilmedi."));
    EXPECT_EQ(removeCustomer(db(), creditor),
              QStringLiteral("Bu Müşterinin Alacağı Olduğundan Kayıtlardan Silmenize İzin Verilmedi."));
    // customerRemovalRefusal yields the same text from the debt alone, without touching the
    // database.
    EXPECT_EQ(customerRemovalRefusal(money("-5")), removeCustomer(db(), creditor));
    EXPECT_EQ(removeCustomer(db(), settled), QString());
    EXPECT_FALSE(CustomerStore(db()).byId(settled));
    // A second removal reports the customer as gone rather than succeeding again.
    EXPECT_EQ(removeCustomer(db(), settled), QStringLiteral("Bu müşteri artık kayıtlı değil."));
    // Its sales and payments stay.
    EXPECT_TRUE(saleOf(sale.header.SatisNo));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Odemeler WHERE MusteriNo = %1").arg(settled)), 1);
    EXPECT_TRUE(CustomerStore(db()).byId(cent));
}

TEST_F(DebtPayments, AFailedPaymentWritesNothing)
{
    // One trigger on each of the two writes, so the payment fails at its insert or at its debt
    // update. Either way the snapshot must be unchanged. The trigger is dropped each time so the
    // next pass can create it under the same name.
    for (const char* trigger : {"BEFORE INSERT ON Odemeler", "BEFORE UPDATE ON Musteriler"}) {
        SCOPED_TRACE(trigger);
        database.exec(QStringLiteral("CREATE TEMP TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")
                          .arg(QLatin1String(trigger)));
        const QStringList before = snapshot();
        const QString message = takeDebtPayment(db(), ayse, money("40"), QDate::currentDate());
        // The text given to RAISE reaches the returned message.
        EXPECT_TRUE(message.contains(QStringLiteral("disk dolu"))) << message.toStdString();
        EXPECT_EQ(snapshot(), before);
        database.exec(QStringLiteral("DROP TRIGGER temp.fail"));
    }
}
