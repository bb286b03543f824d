#pragma once

#include <QString>

namespace karven {

// Who signed in at start; fixed for the whole run. Empty when no account exists and nobody signs in.
struct Session
{
    QString kullaniciAdi;  // the signed-in user's name, copied into sale records
    QString kullaniciTipi; // "Yönetici" or "Kasiyer 1" .. "Kasiyer 5"

    bool isSignedIn() const { return !kullaniciAdi.isEmpty(); }
    bool isCashier() const { return cashierNumber() != 0; }
    // 1..5 for a cashier, 0 otherwise.
    int cashierNumber() const;
    // A cashier works in the sale screen alone; the administrator, or anyone while no account exists, uses both.
    bool mayUseMainWindow() const { return !isCashier(); }
};

} // namespace karven
