#pragma once

#include <QString>

namespace karven {

class AccountStore;

// What the password settings window holds when "Tamam" or "Şifreyi Kaldır" is pressed.
struct AccountForm
{
    int slot = -1; // the chosen type, -1 when none
    QString userName;
    QString currentPassword; // "Şifre": the account's password; empty for a new account
    QString newPassword;
    QString newPasswordRepeat;
    QString question; // empty when none chosen
    QString answer;
};

enum class AccountField { None, Type, UserName, CurrentPassword, NewPasswordRepeat };

struct AccountFormResult
{
    bool done = false; // written: show the message (when any) and close the window
    QString message;   // the refusal, or the success message
    AccountField focus = AccountField::None;
};

// The save and removal rules of the password settings window. Nothing is written before every check passed.
class AccountSettings
{
public:
    explicit AccountSettings(AccountStore& accounts);

    AccountFormResult save(const AccountForm& form);
    AccountFormResult remove(const AccountForm& form);

    static QString savedMessage(int slot);
    static QString removeRefusedMessage(int slot);
    // Why the administrator's account stays while cashier accounts remain.
    static QString administratorNeededMessage();
    // Why no cashier account is saved while there is no administrator.
    static QString administratorFirstMessage();

private:
    AccountStore& m_accounts;
};

} // namespace karven
