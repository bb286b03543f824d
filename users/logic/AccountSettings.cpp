/*
 * Turns the password settings form into store calls. save and remove each run a fixed sequence of
 * checks and return at the first refusal, with a message and the box to focus. Only after every
 * check passes does either one call AccountStore, so a refused form writes nothing. AccountStore
 * answers existence, name and password questions, and the slot helpers say which slot is the
 * administrator and which are cashiers.
 */
#include "users/logic/AccountSettings.h"

#include "users/logic/AccountStore.h"

namespace karven {

namespace {

// Builds a refusal: done stays false so the window stays open, and focus names the box to select,
// None by default.
AccountFormResult refused(const QString& message, AccountField focus = AccountField::None)
{
    AccountFormResult result;
    result.message = message;
    result.focus = focus;
    return result;
}

const QString kEnterType = QStringLiteral("Lütfen Kullanıcı Türünü Giriniz.");
const QString kEnterName = QStringLiteral("Lütfen Kullanıcı Adını Giriniz.");
const QString kEnterQuestion = QStringLiteral("Lütfen Güvenlik Sorusunu Giriniz.");
const QString kEnterAnswer = QStringLiteral("Lütfen Güvenlik Sorusunu Cevabını Giriniz.");

} // namespace

AccountSettings::AccountSettings(AccountStore& accounts) : m_accounts(accounts) {}

QString AccountSettings::savedMessage(int slot)
{
    // Slot 0 gets the administrator text; any other slot is named by its type text, so slot 2
    // gives the "Kasiyer 2" message.
    if (slot == kAdministratorSlot)
        return QStringLiteral("Yeni Yönetici Şifre Kaydedildi. ");
    return QStringLiteral("%1 için Şifre Kaydedildi. ").arg(accountTypeText(slot));
}

QString AccountSettings::administratorNeededMessage()
{
    return QStringLiteral("Kasiyer hesapları dururken Yönetici hesabı kaldırılamaz: Yönetici olmadan bir sonraki "
                          "açılışta ana ekrana kimse giremez. Önce kasiyer hesaplarını kaldırınız.");
}

QString AccountSettings::administratorFirstMessage()
{
    return QStringLiteral("Önce Yönetici hesabı oluşturulmalıdır: Yönetici olmadan ana ekrana (ürünler, raporlar, "
                          "ayarlar) kimse giremez. Lütfen Kullanıcı Türü olarak \"Yönetici\" seçip Yönetici "
                          "hesabını kaydediniz; kasiyer hesapları ondan sonra kaydedilebilir.");
}

QString AccountSettings::removeRefusedMessage(int slot)
{
    return QStringLiteral(" Sayın %1 Lütfen Kullanıcı adı ve Şifrenizin ve ya Güvenlik Soru Cevabınızın doğru "
                          "olduğundan emin olunuz. ")
        .arg(accountTypeText(slot));
}

AccountFormResult AccountSettings::save(const AccountForm& form)
{
    // Saving over an existing account takes its current password; a new account leaves the box empty.
    const bool existing = isAccountSlot(form.slot) && m_accounts.exists(form.slot);
    // For a stored slot the typed current password must verify against the stored hash; otherwise
    // it must be empty. Example: slot 3 with no stored name or password counts as new, so anything
    // typed in the current box is refused here.
    const bool currentPasswordRight =
        existing ? m_accounts.passwordMatches(form.slot, form.currentPassword) : form.currentPassword.isEmpty();
    if (!currentPasswordRight)
        return refused(QStringLiteral("Eski Sifrenizi Yanlış Girdiniz. Lütfen Kontrol Edin !"),
                       AccountField::CurrentPassword);
    // This is compared before the emptiness checks, so two different entries are refused with
    // focus on the repeat box even when one of them is empty.
    if (form.newPassword != form.newPasswordRepeat)
        return refused(QStringLiteral("Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !"),
                       AccountField::NewPasswordRepeat);
    if (!isAccountSlot(form.slot))
        return refused(QStringLiteral("Kullanıcı Türü Boş bırakılamaz. "));

    if (form.userName.isEmpty())
        return refused(kEnterName);
    if (form.newPassword.isEmpty())
        return refused(QStringLiteral("Lütfen Yeni Şifreyi Giriniz."));
    if (form.newPasswordRepeat.isEmpty())
        return refused(QStringLiteral("Lütfen Doğrulama Şifreyi Giriniz."));
    if (form.question.isEmpty())
        return refused(kEnterQuestion);
    if (form.answer.isEmpty())
        return refused(kEnterAnswer);
    // A cashier without an administrator would leave the back office closed to everyone at the next start.
    if (isCashierSlot(form.slot) && !m_accounts.exists(kAdministratorSlot))
        return refused(administratorFirstMessage(), AccountField::Type);
    // Two slots with one name would make the sign-in ambiguous.
    const int other = m_accounts.slotWithUserName(form.userName, form.slot);
    // exceptSlot is the form's own slot, so saving an account again under its own name passes; a
    // name already held by slot 4 is refused, and the message names that slot's type.
    if (other >= 0)
        return refused(QStringLiteral("Bu Kullanıcı Adı %1 hesabında kullanılıyor. Lütfen başka bir ad giriniz.")
                           .arg(accountTypeText(other)),
                       AccountField::UserName);

    QString error;
    // The store hashes both secrets and writes; its error text becomes the refusal message.
    if (!m_accounts.save(form.slot, {form.userName, form.newPassword, form.question, form.answer}, &error))
        return refused(error);
    AccountFormResult result;
    result.done = true;
    result.message = savedMessage(form.slot);
    return result;
}

AccountFormResult AccountSettings::remove(const AccountForm& form)
{
    if (!isAccountSlot(form.slot))
        return refused(kEnterType);
    if (form.userName.isEmpty())
        return refused(kEnterName);
    if (form.currentPassword.isEmpty())
        return refused(QStringLiteral("Lütfen Şifreyi Giriniz."));
    if (form.question.isEmpty())
        return refused(kEnterQuestion);
    if (form.answer.isEmpty())
        return refused(kEnterAnswer);

    // A wrong name and a wrong password get the same message, so the refusal does not say which of
    // the two failed. The question and answer only have to be non-empty for removal.
    if (m_accounts.userName(form.slot) != form.userName || !m_accounts.passwordMatches(form.slot, form.currentPassword))
        return refused(removeRefusedMessage(form.slot));

    // Without the administrator nobody could reach the back office at the next start; only hand-editing
    // the settings file would bring it back.
    if (form.slot == kAdministratorSlot) {
        // Slots 1 to 5 are the cashiers; the first one still stored blocks removing the
        // administrator.
        for (int slot = kAdministratorSlot + 1; slot < kAccountSlotCount; ++slot) {
            if (m_accounts.exists(slot))
                return refused(administratorNeededMessage());
        }
    }

    QString error;
    // The store removes the four values in one call; done is set only when it reports success.
    if (!m_accounts.remove(form.slot, &error))
        return refused(error);
    AccountFormResult result;
    result.done = true;
    result.message = QStringLiteral("Şifreniz Başarıyla Kaldırılmıştır.");
    return result;
}

} // namespace karven
