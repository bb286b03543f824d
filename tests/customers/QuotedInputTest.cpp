#include "customers/logic/DebtPayments.h"
#include "support/ShortQuote.h"

#include <gtest/gtest.h>

using namespace karven;
using karven::test::quotesAShortPiece;

// A customer's name as the database holds it and the amount as typed reach the payment question as short pieces,
// each cut on its own.
TEST(QuotedInput, ThePaymentQuestionQuotesAShortPieceOfTheNameAndTheAmount)
{
    const QString longText = QString(5000, QLatin1Char('a'));
    struct Case
    {
        QString name;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {longText, QStringLiteral("40"), QStringLiteral(",    Ödenen Miktar : 40 TL")},
        {QStringLiteral("Ayşe Yılmaz"), longText, QStringLiteral("Müşteri Adı : Ayşe Yılmaz,    Ödenen Miktar : aaa")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(quotesAShortPiece(paymentQuestion(c.name, c.typed), c.kept)) << c.kept.toStdString();
}
