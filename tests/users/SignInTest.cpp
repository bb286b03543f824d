/*
 * Exercises SignIn without windows, over the fixture's accounts and cashier flags: attempt takes a
 * slot, a name and a password and returns a SignInResult with a status, a message, a focus hint
 * and a session. SetUp stores six accounts once, keeps the settings file bytes in a static, and
 * writes those bytes back for later tests so the accounts need not be stored again. Tests cover
 * right and wrong passwords per slot, flags set on cashier sign-in, refusal while a flag is set,
 * prepareStartup clearing a leftover flag, the chosen slot deciding the account, empty input, and
 * a flag write that fails.
 */
#include "AccountFixture.h"

using namespace karven;
using karven::test::AccountTest;
using Status = SignInResult::Status;

namespace {

// The one message for a wrong password, a name from another slot, or a slot with no account.
const QString kWrong = QStringLiteral("Yanlış Şifre ! ");

class SignInTest : public AccountTest
{
protected:
    // Six accounts "patron", "kasa1" .. "kasa5" with passwords "<name>-parola"; hashed once, then copied.
    void SetUp() override
    {
        AccountTest::SetUp();
        // The static keeps the bytes across tests in one run; empty means no test has stored the
        // accounts yet.
        static QByteArray prepared;
        if (prepared.isEmpty()) {
            const QStringList names{"patron", "kasa1", "kasa2", "kasa3", "kasa4", "kasa5"};
            for (int slot = 0; slot < kAccountSlotCount; ++slot)
                store(slot, names.at(slot), names.at(slot) + QStringLiteral("-parola"));
            prepared = settingsFile();
            // The first test already has the accounts stored, so there is nothing to copy back.
            return;
        }
        // Later tests overwrite the fixture's settings file with the saved bytes instead of
        // storing again.
        QFile file(SettingsStore().filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(prepared);
    }
};

} // namespace

TEST_F(SignInTest, RightAndWrongPasswordForEverySlot)
{
    SignIn signIn(accounts, flags);
    for (int slot = 0; slot < kAccountSlotCount; ++slot) {
        const QString name = accounts.userName(slot);
        SCOPED_TRACE(name.toStdString());

        const SignInResult wrong = signIn.attempt(slot, name, QStringLiteral("parola"));
        EXPECT_EQ(wrong.status, Status::Refused);
        EXPECT_EQ(wrong.message, kWrong);
        EXPECT_TRUE(wrong.focusUserName);
        EXPECT_FALSE(wrong.session.isSignedIn());
        // A refusal sets no flag: the flags still equal a value-initialised flags value.
        EXPECT_EQ(flags.flags, decltype(flags.flags){});

        // Another slot's right name and password do not open this slot.
        const int other = (slot + 1) % kAccountSlotCount;
        EXPECT_EQ(signIn.attempt(slot, accounts.userName(other), accounts.userName(other) + "-parola").message, kWrong);

        const SignInResult right = signIn.attempt(slot, name, name + QStringLiteral("-parola"));
        ASSERT_EQ(right.status, Status::SignedIn);
        EXPECT_EQ(right.session.kullaniciAdi, name);
        EXPECT_EQ(right.session.kullaniciTipi, accountTypeText(slot));
        // Only cashier slots set a flag on sign-in; it is reset here so the next slot's refusals
        // are checked with no flag set.
        if (isCashierSlot(slot)) {
            EXPECT_TRUE(flags.flags.at(slot));
            flags.flags.at(slot) = false;
        }
    }
}

TEST_F(SignInTest, AFlaggedCashierIsRefusedAndTheFlagStays)
{
    flags.flags.at(3) = true;
    SignIn signIn(accounts, flags);
    const SignInResult result = signIn.attempt(3, QStringLiteral("kasa3"), QStringLiteral("kasa3-parola"));
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_EQ(result.message,
              QStringLiteral("Kasiyer 3 Şuan Aktif olarak kullanılmaktadır. Girişinize İzin verilemiyor."));
    // The refusal leaves the flag as it was, so the cashier stays blocked.
    EXPECT_TRUE(flags.flags.at(3));
    // The flag of one cashier does not block another.
    EXPECT_TRUE(signIn.attempt(4, QStringLiteral("kasa4"), QStringLiteral("kasa4-parola")).signedIn());
}

TEST_F(SignInTest, ACrashedCashierSignsInAfterARestart)
{
    flags.flags.at(2) = true; // left by a run that never reached "KAPAT"
    SignIn signIn(accounts, flags);
    // prepareStartup returns true while some account exists and clears the flag left by the
    // earlier run, which lets cashier 2 sign in and set it again.
    EXPECT_TRUE(signIn.prepareStartup());
    EXPECT_FALSE(flags.flags.at(2));
    EXPECT_TRUE(signIn.attempt(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-parola")).signedIn());
    EXPECT_TRUE(flags.flags.at(2));
}

TEST_F(SignInTest, TheChosenTypeDecidesBetweenTwoSlotsWithOneNameAndPassword)
{
    // Slot 2 now holds the administrator's name and password, so only the slot passed to attempt
    // tells the two accounts apart.
    store(2, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    SignIn signIn(accounts, flags);

    const SignInResult asCashier = signIn.attempt(2, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    ASSERT_TRUE(asCashier.signedIn());
    EXPECT_EQ(asCashier.session.kullaniciTipi, QStringLiteral("Kasiyer 2"));
    EXPECT_FALSE(asCashier.session.mayUseMainWindow());
    EXPECT_TRUE(flags.flags.at(2));

    // Cleared so the check after the administrator's sign-in shows it set no cashier flag.
    flags.flags.at(2) = false;
    const SignInResult asAdministrator =
        signIn.attempt(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    ASSERT_TRUE(asAdministrator.signedIn());
    EXPECT_EQ(accountSlotOfType(asAdministrator.session.kullaniciTipi), kAdministratorSlot);
    EXPECT_FALSE(flags.flags.at(2));
}

TEST_F(SignInTest, EmptyNameNoTypeAndEmptySlots)
{
    SignIn signIn(accounts, flags);
    // An empty name is refused with its own message even though the password is right for slot 1.
    const SignInResult empty = signIn.attempt(1, QString(), QStringLiteral("kasa1-parola"));
    EXPECT_EQ(empty.status, Status::Refused);
    EXPECT_EQ(empty.message, QStringLiteral("Kullanıcı Adı Boş Olamaz"));

    // Slot -1 means no type chosen: the status is NothingChosen and no message is given.
    const SignInResult noType = signIn.attempt(-1, QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"));
    EXPECT_EQ(noType.status, Status::NothingChosen);
    EXPECT_TRUE(noType.message.isEmpty());

    // A removed administrator: nothing signs in as the administrator, whatever is typed.
    accounts.remove(kAdministratorSlot);
    EXPECT_EQ(signIn.attempt(kAdministratorSlot, QStringLiteral("x"), QString()).message, kWrong);
    EXPECT_EQ(signIn.attempt(kAdministratorSlot, QStringLiteral("patron"), "patron-parola").message, kWrong);
    // prepareStartup stays true while cashiers remain; it turns false only after every slot has
    // been removed.
    EXPECT_TRUE(signIn.prepareStartup());
    for (int slot = 1; slot < kAccountSlotCount; ++slot)
        accounts.remove(slot);
    EXPECT_FALSE(signIn.prepareStartup());
}

TEST_F(SignInTest, AFlagThatCannotBeWrittenRefusesTheCashier)
{
    // With flag writes failing, a right cashier password still does not sign in and a message is
    // given.
    flags.failWrites = true;
    SignIn signIn(accounts, flags);
    const SignInResult result = signIn.attempt(1, QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"));
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(result.session.isSignedIn());
}
