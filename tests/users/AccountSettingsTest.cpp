/*
 * Drives AccountSettings and AccountRecovery over the fixture's AccountStore. Each test checks a
 * result's done flag, message and focused field, and whether the settings file was written. SetUp
 * removes the file, so an empty read means nothing was stored; tests that start with stored
 * accounts compare the file's bytes before and after. Most forms come from filled, which gives a
 * form that passes every check for a new account.
 */
#include "AccountFixture.h"

#include "users/logic/AccountRecovery.h"
#include "users/logic/AccountSettings.h"

using namespace karven;
using karven::test::AccountTest;

namespace {

// Every field is filled so the form passes all checks: for example, filled(4, "kasa4") gives new
// password and repetition "kasa4-yeni", question 2 and answer "Tekir". current defaults to empty,
// which is what a slot with no account takes; saving over a stored account needs its earlier new
// password, the name plus "-yeni".
AccountForm filled(int slot, const QString& name, const QString& current = {})
{
    AccountForm form;
    form.slot = slot;
    form.userName = name;
    form.currentPassword = current;
    form.newPassword = form.newPasswordRepeat = name + QStringLiteral("-yeni");
    form.question = securityQuestions().at(2);
    form.answer = QStringLiteral("Tekir");
    return form;
}

} // namespace

TEST_F(AccountTest, SaveChecksInOrderAndWritesNothingOnRefusal)
{
    struct Case
    {
        const char* what;
        std::function<void(AccountForm&)> change;
        QString message;
        AccountField focus;
    };
    // No administrator is stored, so slot 1 would otherwise be refused with the
    // administrator-first message; each of these refusals therefore comes ahead of that check.
    // Each case breaks one field of an otherwise valid form, and the empty-field refusals focus no
    // field.
    const std::vector<Case> cases{
        {"current password on a new account", [](AccountForm& f) { f.currentPassword = "x"; },
         "Eski Sifrenizi Yanlış Girdiniz. Lütfen Kontrol Edin !", AccountField::CurrentPassword},
        {"repetition differs", [](AccountForm& f) { f.newPasswordRepeat += "!"; },
         "Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !", AccountField::NewPasswordRepeat},
        {"no type", [](AccountForm& f) { f.slot = -1; }, "Kullanıcı Türü Boş bırakılamaz. ", AccountField::None},
        {"no name", [](AccountForm& f) { f.userName.clear(); }, "Lütfen Kullanıcı Adını Giriniz.", AccountField::None},
        {"both new empty", [](AccountForm& f) { f.newPassword.clear(), f.newPasswordRepeat.clear(); },
         "Lütfen Yeni Şifreyi Giriniz.", AccountField::None},
        {"no question", [](AccountForm& f) { f.question.clear(); }, "Lütfen Güvenlik Sorusunu Giriniz.",
         AccountField::None},
        {"no answer", [](AccountForm& f) { f.answer.clear(); }, "Lütfen Güvenlik Sorusunu Cevabını Giriniz.",
         AccountField::None},
    };
    AccountSettings settings(accounts);
    for (const Case& c : cases) {
        // A fresh form each time keeps one case's change from reaching the next.
        AccountForm form = filled(1, QStringLiteral("kasa1"));
        c.change(form);
        const AccountFormResult result = settings.save(form);
        EXPECT_FALSE(result.done) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.focus, c.focus) << c.what;
        // The fixture removed the file, so an empty read shows the refused save wrote nothing.
        EXPECT_TRUE(settingsFile().isEmpty()) << c.what;
    }
}

TEST_F(AccountTest, FirstSaveTakesAnEmptyCurrentPasswordAndLaterSavesTheAccountsOwn)
{
    AccountSettings settings(accounts);
    AccountFormResult first = settings.save(filled(kAdministratorSlot, QStringLiteral("patron")));
    EXPECT_TRUE(first.done);
    EXPECT_EQ(first.message, QStringLiteral("Yeni Yönetici Şifre Kaydedildi. "));

    // With the administrator there a cashier may be saved; its own message carries its digit.
    AccountFormResult cashier = settings.save(filled(4, QStringLiteral("kasa4")));
    EXPECT_TRUE(cashier.done);
    EXPECT_EQ(cashier.message, QStringLiteral("Kasiyer 4 için Şifre Kaydedildi. "));

    // Saving over the administrator needs the administrator's password, not another account's.
    AccountForm change = filled(kAdministratorSlot, QStringLiteral("patron2"));
    // Both an empty current password and the cashier's own password, kasa4-yeni, are refused with
    // focus on the current password, and the administrator keeps patron-yeni.
    for (const QString& wrong : {QString(), QStringLiteral("kasa4-yeni")}) {
        change.currentPassword = wrong;
        EXPECT_EQ(settings.save(change).focus, AccountField::CurrentPassword);
    }
    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("patron-yeni")));

    // patron-yeni is the administrator's password from the first save, so this save goes through
    // and replaces both the name and the password.
    change.currentPassword = QStringLiteral("patron-yeni");
    EXPECT_TRUE(settings.save(change).done);
    EXPECT_EQ(accounts.userName(kAdministratorSlot), QStringLiteral("patron2"));
    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("patron2-yeni")));
    EXPECT_FALSE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("patron-yeni")));
}

TEST_F(AccountTest, NoCashierIsSavedWhileThereIsNoAdministrator)
{
    AccountSettings settings(accounts);
    // Slots 1 up to kAccountSlotCount - 1 are the cashier slots; each one is refused with focus on
    // the type, and the file is not written.
    for (int slot = 1; slot < kAccountSlotCount; ++slot) {
        const AccountFormResult result = settings.save(filled(slot, QStringLiteral("kasa%1").arg(slot)));
        EXPECT_FALSE(result.done) << slot;
        EXPECT_EQ(result.message, AccountSettings::administratorFirstMessage()) << slot;
        EXPECT_EQ(result.focus, AccountField::Type) << slot;
        EXPECT_TRUE(settingsFile().isEmpty()) << slot;
    }
    EXPECT_TRUE(AccountSettings::administratorFirstMessage().contains(QStringLiteral("\"Yönetici\"")));

    // A file of an earlier version that holds a cashier and no administrator: not even the cashier's own
    // password saves over it until the administrator exists.
    store(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-parola"));
    // The file now holds the cashier written straight through AccountStore; the refused save below
    // must leave these bytes exactly as they are.
    const QByteArray before = settingsFile();
    EXPECT_EQ(settings.save(filled(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-parola"))).message,
              AccountSettings::administratorFirstMessage());
    EXPECT_EQ(settingsFile(), before);

    // Once the administrator exists, the old cashier saves with its stored password, and the empty
    // slot 1 saves with none.
    ASSERT_TRUE(settings.save(filled(kAdministratorSlot, QStringLiteral("patron"))).done);
    EXPECT_TRUE(settings.save(filled(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-parola"))).done);
    EXPECT_TRUE(settings.save(filled(1, QStringLiteral("kasa1"))).done);
    EXPECT_TRUE(accounts.passwordMatches(1, QStringLiteral("kasa1-yeni")));
}

TEST_F(AccountTest, ANameUsedByAnotherSlotIsRefused)
{
    store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    AccountSettings settings(accounts);
    // Slot 1 takes ayse. When slot 2 asks for the same name it is refused: the message names the
    // slot that holds the name, the name field gets focus, and nothing is created.
    ASSERT_TRUE(settings.save(filled(1, QStringLiteral("ayse"))).done);
    const AccountFormResult result = settings.save(filled(2, QStringLiteral("ayse")));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message,
              QStringLiteral("Bu Kullanıcı Adı Kasiyer 1 hesabında kullanılıyor. Lütfen başka bir ad giriniz."));
    EXPECT_EQ(result.focus, AccountField::UserName);
    EXPECT_FALSE(accounts.exists(2));
    // The slot's own name may be kept.
    EXPECT_TRUE(settings.save(filled(1, QStringLiteral("ayse"), QStringLiteral("ayse-yeni"))).done);
}

TEST_F(AccountTest, RemovalNeedsTheAccountsNameAndPassword)
{
    store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("patron-parola"));
    AccountSettings settings(accounts);
    ASSERT_TRUE(settings.save(filled(2, QStringLiteral("kasa2"))).done);
    ASSERT_TRUE(settings.save(filled(5, QStringLiteral("kasa5"))).done);

    // The removal form carries kasa2's name, its password from the save above, and the question
    // and answer that save stored; each case copies it and breaks one thing.
    AccountForm form = filled(2, QStringLiteral("kasa2"), QStringLiteral("kasa2-yeni"));
    struct Case
    {
        const char* what;
        std::function<void(AccountForm&)> change;
        QString message;
    };
    const QString refused = QStringLiteral(" Sayın Kasiyer 2 Lütfen Kullanıcı adı ve Şifrenizin ve ya Güvenlik Soru "
                                           "Cevabınızın doğru olduğundan emin olunuz. ");
    // The last three cases fill every field: a wrong password with the right name, kasa5's name
    // with kasa2's password, and slot 5 with kasa2's name and password. The first two give the
    // slot-2 refusal, and the third gives the refusal for slot 5.
    const std::vector<Case> cases{
        {"no type", [](AccountForm& f) { f.slot = -1; }, "Lütfen Kullanıcı Türünü Giriniz."},
        {"no name", [](AccountForm& f) { f.userName.clear(); }, "Lütfen Kullanıcı Adını Giriniz."},
        {"no password", [](AccountForm& f) { f.currentPassword.clear(); }, "Lütfen Şifreyi Giriniz."},
        {"no question", [](AccountForm& f) { f.question.clear(); }, "Lütfen Güvenlik Sorusunu Giriniz."},
        {"no answer", [](AccountForm& f) { f.answer.clear(); }, "Lütfen Güvenlik Sorusunu Cevabını Giriniz."},
        {"name alone right", [](AccountForm& f) { f.currentPassword = "x"; }, refused},
        {"password alone right", [](AccountForm& f) { f.userName = "kasa5"; }, refused},
        {"another slot's account", [](AccountForm& f) { f.slot = 5; }, AccountSettings::removeRefusedMessage(5)},
    };
    for (const Case& c : cases) {
        AccountForm changed = form;
        c.change(changed);
        const AccountFormResult result = settings.remove(changed);
        EXPECT_FALSE(result.done) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
    }
    EXPECT_TRUE(accounts.exists(2));
    EXPECT_TRUE(accounts.exists(5));

    // The untouched form removes slot 2 alone.
    const AccountFormResult removed = settings.remove(form);
    EXPECT_TRUE(removed.done);
    EXPECT_EQ(removed.message, QStringLiteral("Şifreniz Başarıyla Kaldırılmıştır."));
    EXPECT_FALSE(accounts.exists(2));
    EXPECT_TRUE(accounts.exists(5));
}

TEST_F(AccountTest, ForgottenPasswordRightAnswerSetsANewPassword)
{
    // Slot 3 stores question 4 with the answer Satranç, so the checks below give that answer in
    // other case and spacing.
    store(3, QStringLiteral("kasa3"), QStringLiteral("eski-parola"), 4, QStringLiteral("Satranç"));
    AccountRecovery recovery(accounts);
    const QString question = securityQuestions().at(4);

    // A leading space and upper case still match, since answers are trimmed and lower-cased before
    // they are compared.
    EXPECT_EQ(recovery.check(3, question, QStringLiteral(" SATRANÇ")).status, RecoveryResult::Status::Matched);
    // With the right answer, a repetition that differs and an empty new password are each refused,
    // and the old password still verifies.
    EXPECT_EQ(recovery.setNewPassword(3, question, QStringLiteral("satranç"), "yeni", "yeni2").message,
              QStringLiteral("Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !"));
    EXPECT_EQ(recovery.setNewPassword(3, question, QStringLiteral("satranç"), "", "").message,
              QStringLiteral("Lütfen Yeni Şifreyi Giriniz."));
    EXPECT_TRUE(accounts.passwordMatches(3, QStringLiteral("eski-parola")));

    // Only now does the password change. The message names neither the new nor the old password,
    // and the user name stays kasa3.
    const RecoveryResult set = recovery.setNewPassword(3, question, QStringLiteral("satranç"), "yeni", "yeni");
    EXPECT_EQ(set.status, RecoveryResult::Status::PasswordSet);
    EXPECT_FALSE(set.message.contains(QStringLiteral("yeni\n"))) << "the password is never shown";
    EXPECT_FALSE(set.message.contains(QStringLiteral("eski-parola")));
    EXPECT_TRUE(accounts.passwordMatches(3, QStringLiteral("yeni")));
    EXPECT_FALSE(accounts.passwordMatches(3, QStringLiteral("eski-parola")));
    EXPECT_EQ(accounts.userName(3), QStringLiteral("kasa3"));
}

TEST_F(AccountTest, ForgottenPasswordWrongAnswerChangesNothingAndSaysNothing)
{
    store(3, QStringLiteral("kasa3"), QStringLiteral("eski-parola"), 4, QStringLiteral("Satranç"));
    // The bytes before any attempt, compared once all cases have run.
    const QByteArray before = settingsFile();
    AccountRecovery recovery(accounts);
    const QString question = securityQuestions().at(4);

    struct Case
    {
        const char* what;
        int slot;
        QString question;
        QString answer;
        RecoveryResult::Status status;
        QString message;
    };
    using S = RecoveryResult::Status;
    // An empty type, question or answer is refused with a message saying which one is missing. A
    // wrong answer, a wrong question or a wrong slot all give NoMatch with an empty message, so
    // the result never says which part was wrong.
    const std::vector<Case> cases{
        {"no type", -1, question, "satranç", S::Refused, "Lütfen Önce Kullanıcı Türünü Seçiniz."},
        {"no question", 3, {}, "satranç", S::Refused, "Güvenlik Sorusunu Boş Geçemezsiniz."},
        {"no answer", 3, question, {}, S::Refused, "Güvenlik Sorunun cevabı olmadan veremem, olmaz."},
        {"wrong answer", 3, question, "dama", S::NoMatch, {}},
        {"wrong question", 3, securityQuestions().at(0), "satranç", S::NoMatch, {}},
        {"other slot", 2, question, "satranç", S::NoMatch, {}},
    };
    for (const Case& c : cases) {
        const RecoveryResult result = recovery.setNewPassword(c.slot, c.question, c.answer, "yeni", "yeni");
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
    }
    // No case, whether refused or not matching, rewrote the file or changed the password.
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(accounts.passwordMatches(3, QStringLiteral("eski-parola")));
}

TEST_F(AccountTest, TheAdministratorStaysWhileCashierAccountsRemain)
{
    AccountSettings settings(accounts);
    ASSERT_TRUE(settings.save(filled(kAdministratorSlot, QStringLiteral("patron"))).done);
    ASSERT_TRUE(settings.save(filled(3, QStringLiteral("kasa3"))).done);
    // This form carries the administrator's right name and current password, patron-yeni, so the
    // refusal below comes only from cashier 3 still being stored.
    const AccountForm administrator =
        filled(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("patron-yeni"));

    const AccountFormResult refused = settings.remove(administrator);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, AccountSettings::administratorNeededMessage());
    EXPECT_TRUE(refused.message.contains(QStringLiteral("kasiyer hesaplarını kaldırınız")));
    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("patron-yeni")));

    // Once the cashiers are gone the administrator may go too, and the next start asks nobody.
    ASSERT_TRUE(settings.remove(filled(3, QStringLiteral("kasa3"), QStringLiteral("kasa3-yeni"))).done);
    // With no cashier left, the same form goes through and no account remains.
    EXPECT_TRUE(settings.remove(administrator).done);
    EXPECT_FALSE(accounts.anyExists());
}
