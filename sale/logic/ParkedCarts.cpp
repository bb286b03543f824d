/*
 * Turns the parked-cart store's per-slot occupancy and the cart store's emptiness into what the
 * parking window shows and decides. Each query builds a fresh ParkedCartStore or CartStore over
 * m_db instead of keeping one.
 */
#include "sale/logic/ParkedCarts.h"

#include "data/CartStore.h"
#include "platform/Formats.h"

namespace karven {

QString ParkedCarts::amountPrefix(int slot)
{
    return slot == 3 ? QStringLiteral("Tutar : ") : QStringLiteral("Tutar :");
}

QList<ParkingSlot> ParkedCarts::slotViews(QString* error) const
{
    const ParkedCartStore store(m_db);
    QList<ParkingSlot> result;
    // Slots run from 1 through SlotCount inclusive, and each loop here walks that whole range.
    for (int slot = 1; slot <= ParkedCartStore::SlotCount; ++slot) {
        ParkingSlot s;
        s.slot = slot;
        s.occupied = store.isOccupied(slot, error);
        s.action = s.occupied ? recallCaption() : parkCaption();
        // Only an occupied slot reads its total, so a free tile keeps an empty amount.
        if (s.occupied)
            s.amount = amountPrefix(slot) + moneyText(store.total(slot, error));
        result << s;
    }
    return result;
}

bool ParkedCarts::allFree(QString* error) const
{
    const ParkedCartStore store(m_db);
    for (int slot = 1; slot <= ParkedCartStore::SlotCount; ++slot) {
        // Returns at the first occupied slot found.
        if (store.isOccupied(slot, error))
            return false;
    }
    return true;
}

bool ParkedCarts::allOccupied(QString* error) const
{
    const ParkedCartStore store(m_db);
    for (int slot = 1; slot <= ParkedCartStore::SlotCount; ++slot) {
        if (!store.isOccupied(slot, error))
            return false;
    }
    return true;
}

bool ParkedCarts::cartEmpty(QString* error) const
{
    return CartStore(m_db).isEmpty(error);
}

ParkedCarts::Opening ParkedCarts::opening(QString* error) const
{
    // The cart counts by its lines: a cart of zero-amount lines can still be parked.
    const bool empty = cartEmpty(error);
    // allFree is asked only for an empty cart and allOccupied only for a non-empty one. Example:
    // an empty cart with slot 2 parked gives allFree false and then Open, so the cashier can
    // recall.
    if (empty && allFree(error))
        return Opening::NothingToPark;
    if (!empty && allOccupied(error))
        return Opening::NoFreeSlot;
    return Opening::Open;
}

ParkedCarts::Press ParkedCarts::press(int slot, QString* error) const
{
    const bool empty = cartEmpty(error);
    // The slot's occupancy picks the pair of outcomes and the cart's emptiness picks within it.
    if (!ParkedCartStore(m_db).isOccupied(slot, error))
        return empty ? Press::NothingToPark : Press::Park;
    return empty ? Press::Recall : Press::AskThenRecall;
}

} // namespace karven
