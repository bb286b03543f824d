/*
 * Reads the cashier number from the type text: "Kasiyer 2" gives 2, anything else 0.
 */
#include "users/logic/Session.h"

#include "users/logic/AccountStore.h"

namespace karven {

int Session::cashierNumber() const
{
    const int slot = accountSlotOfType(kullaniciTipi);
    return isCashierSlot(slot) ? slot : 0;
}

} // namespace karven
