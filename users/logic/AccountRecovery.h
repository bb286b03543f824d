#pragma once

#include <QString>

namespace karven {

class AccountStore;

struct RecoveryResult
{
    enum class Status {
        Refused,     // a box is empty, or the account has no question to ask: message says which
        NoMatch,     // wrong question or answer: nothing is shown
        Matched,     // the user may now set a new password
        PasswordSet, // message confirms; close the window
    };

    Status status = Status::NoMatch;
    QString message;
};

// The forgotten-password rules: a right question and answer lets the user set a new password for that
// account. No password is ever shown.
class AccountRecovery
{
public:
    explicit AccountRecovery(AccountStore& accounts);

    // slot -1 and an empty question mean none chosen.
    RecoveryResult check(int slot, const QString& question, const QString& answer) const;
    // Checks question and answer again, then the two new-password boxes.
    RecoveryResult setNewPassword(int slot, const QString& question, const QString& answer, const QString& newPassword,
                                  const QString& newPasswordRepeat);

private:
    AccountStore& m_accounts;
};

} // namespace karven
