/*
 * Each flag call builds a ShopStore over the held connection and passes its result on, so no store
 * object outlives a call.
 */
#include "users/logic/ShopCashierFlags.h"

#include "data/ShopStore.h"

namespace karven {

bool ShopCashierFlags::cashierSignedIn(int n)
{
    return ShopStore(m_db).cashierSignedIn(n);
}

bool ShopCashierFlags::setCashierSignedIn(int n, bool signedIn)
{
    return ShopStore(m_db).setCashierSignedIn(n, signedIn);
}

bool ShopCashierFlags::clearCashierFlags()
{
    return ShopStore(m_db).clearCashierFlags();
}

} // namespace karven
