#pragma once

#include "users/logic/Session.h"

#include <QString>

namespace karven {

class AccountStore;

// The cashier signed-in flags (the shop row's Alan1..Alan5); n is the cashier's number 1..5.
class CashierFlags
{
public:
    virtual ~CashierFlags() = default;
    virtual bool cashierSignedIn(int n) = 0;
    virtual bool setCashierSignedIn(int n, bool signedIn) = 0;
    virtual bool clearCashierFlags() = 0;
};

struct SignInResult
{
    enum class Status {
        NothingChosen, // no type chosen: nothing happens, the window stays open
        Refused,       // message says why; the window stays open
        SignedIn,
    };

    Status status = Status::NothingChosen;
    QString message;
    bool focusUserName = false;
    Session session;

    bool signedIn() const { return status == Status::SignedIn; }
};

// The checks of "Giriş": exactly the account verified here is the one signed in.
class SignIn
{
public:
    SignIn(const AccountStore& accounts, CashierFlags& flags);

    // slot: the chosen type (-1 when none). A cashier's flag is set on success.
    SignInResult attempt(int slot, const QString& userName, const QString& password);

    static QString cashierActiveMessage(int cashier);

    // At program start: clears every cashier flag (the single-instance lock already prevents a double
    // sign-in on this machine, and a crashed run must not lock its cashier out) and tells whether any
    // account exists, that is whether anyone has to sign in.
    bool prepareStartup();

private:
    const AccountStore& m_accounts;
    CashierFlags& m_flags;
};

} // namespace karven
