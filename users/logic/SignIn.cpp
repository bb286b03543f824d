/*
 * Checks a sign-in against the account store and, for a cashier, against the shop's signed-in
 * flags, setting the flag on success. attempt refuses in this order: an empty name, a wrong name
 * or password, a cashier already flagged, a flag that could not be saved.
 */
#include "users/logic/SignIn.h"

#include "users/logic/AccountStore.h"

namespace karven {

namespace {

SignInResult refused(const QString& message, bool focusUserName = false)
{
    SignInResult result;
    result.status = SignInResult::Status::Refused;
    result.message = message;
    result.focusUserName = focusUserName;
    return result;
}

} // namespace

SignIn::SignIn(const AccountStore& accounts, CashierFlags& flags) : m_accounts(accounts), m_flags(flags) {}

QString SignIn::cashierActiveMessage(int cashier)
{
    return QStringLiteral("Kasiyer %1 Şuan Aktif olarak kullanılmaktadır. Girişinize İzin verilemiyor.").arg(cashier);
}

bool SignIn::prepareStartup()
{
    // The clearing result is ignored; the return value depends only on whether any account exists.
    m_flags.clearCashierFlags();
    return m_accounts.anyExists();
}

SignInResult SignIn::attempt(int slot, const QString& userName, const QString& password)
{
    if (userName.isEmpty())
        return refused(QStringLiteral("Kullanıcı Adı Boş Olamaz"));
    // A default result has status NothingChosen and no message.
    if (!isAccountSlot(slot))
        return {};

    // An empty stored name never matches: the name box is never empty here.
    if (m_accounts.userName(slot) != userName || !m_accounts.passwordMatches(slot, password))
        return refused(QStringLiteral("Yanlış Şifre ! "), true);

    if (isCashierSlot(slot)) {
        if (m_flags.cashierSignedIn(slot))
            return refused(cashierActiveMessage(slot));
        // The flag is set before the session is returned, so another attempt for the same cashier
        // is refused while the flag stays set.
        if (!m_flags.setCashierSignedIn(slot, true))
            return refused(QStringLiteral("Kasiyer girişi veritabanına kaydedilemedi. Lütfen tekrar deneyin."));
    }

    SignInResult result;
    result.status = SignInResult::Status::SignedIn;
    // The name is read back from the store; it equals the typed one, which was compared above.
    result.session.kullaniciAdi = m_accounts.userName(slot);
    result.session.kullaniciTipi = accountTypeText(slot);
    return result;
}

} // namespace karven
