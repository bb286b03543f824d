#include "AccountFixture.h"

#include "support/ShortQuote.h"
#include "users/logic/AccountRecovery.h"

using namespace karven;
using namespace karven::test;

// A user name of thousands of letters, as the settings file can hold it, reaches the message of a new password
// as a short piece.
TEST_F(AccountTest, TheNewPasswordMessageQuotesAShortPieceOfTheUserName)
{
    store(3, QString(5000, QLatin1Char('k')), QStringLiteral("eski-parola"), 4, QStringLiteral("Satranç"));
    AccountRecovery recovery(accounts);
    const RecoveryResult set = recovery.setNewPassword(3, securityQuestions().at(4), QStringLiteral("satranç"),
                                                       QStringLiteral("yeni"), QStringLiteral("yeni"));
    EXPECT_EQ(set.status, RecoveryResult::Status::PasswordSet);
    EXPECT_TRUE(quotesAShortPiece(set.message, QStringLiteral("\nYeni Şifreniz Kaydedildi.")));
}
