/*
 * Checks a password-recovery request in a fixed order and returns a status, with a message where
 * there is something to tell the user. setNewPassword repeats the whole check first, so a password
 * is stored only after a matching answer, and then checks both new-password entries before handing
 * the password to AccountStore.
 */
#include "users/logic/AccountRecovery.h"

#include "platform/QuotedText.h"
#include "users/logic/AccountStore.h"

namespace karven {

namespace {

// The message defaults to empty, which is what Matched and NoMatch carry.
RecoveryResult withStatus(RecoveryResult::Status status, const QString& message = {})
{
    RecoveryResult result;
    result.status = status;
    result.message = message;
    return result;
}

} // namespace

AccountRecovery::AccountRecovery(AccountStore& accounts) : m_accounts(accounts) {}

RecoveryResult AccountRecovery::check(int slot, const QString& question, const QString& answer) const
{
    using Status = RecoveryResult::Status;
    if (!isAccountSlot(slot))
        return withStatus(Status::Refused, QStringLiteral("Lütfen Önce Kullanıcı Türünü Seçiniz."));
    // A settings file damaged or edited by hand: no answer could ever match, so say why nothing happens.
    if (m_accounts.exists(slot) && !m_accounts.hasSecurityQuestion(slot))
        return withStatus(Status::Refused,
                          QStringLiteral("Bu Kullanıcı İçin Kayıtlı Bir Güvenlik Sorusu ve Cevabı Bulunamadı. Şifre "
                                         "Buradan Yenilenemez, Lütfen Yöneticinize Başvurunuz."));
    if (question.isEmpty())
        return withStatus(Status::Refused, QStringLiteral("Güvenlik Sorusunu Boş Geçemezsiniz."));
    if (answer.isEmpty())
        return withStatus(Status::Refused, QStringLiteral("Güvenlik Sorunun cevabı olmadan veremem, olmaz."));
    // The result carries no message either way, so a wrong question or answer gives no hint about
    // which one was wrong.
    return withStatus(m_accounts.answerMatches(slot, question, answer) ? Status::Matched : Status::NoMatch);
}

RecoveryResult AccountRecovery::setNewPassword(int slot, const QString& question, const QString& answer,
                                               const QString& newPassword, const QString& newPasswordRepeat)
{
    using Status = RecoveryResult::Status;
    const RecoveryResult checked = check(slot, question, answer);
    // Any result other than Matched is returned unchanged, including a NoMatch with no message.
    if (checked.status != Status::Matched)
        return checked;
    if (newPassword.isEmpty())
        return withStatus(Status::Refused, QStringLiteral("Lütfen Yeni Şifreyi Giriniz."));
    if (newPasswordRepeat.isEmpty())
        return withStatus(Status::Refused, QStringLiteral("Lütfen Doğrulama Şifreyi Giriniz."));
    // The two entries must be exactly equal, character for character and case for case.
    if (newPassword != newPasswordRepeat)
        return withStatus(Status::Refused, QStringLiteral("Girdiğiniz Şifreler Farklı. Lütfen Kontrol Edin !"));
    QString error;
    if (!m_accounts.setPassword(slot, newPassword, &error))
        return withStatus(Status::Refused, error);
    return withStatus(
        Status::PasswordSet,
        QStringLiteral("Kullanıcı Adı : %1\nYeni Şifreniz Kaydedildi.").arg(quotedPiece(m_accounts.userName(slot))));
}

} // namespace karven
