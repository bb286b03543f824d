/*
 * Turns a SaleResult into feedback: the not-found beep first when asked for, then its message,
 * skipped when empty.
 */
#include "sale/SaleAnnounce.h"

#include "platform/Beeper.h"
#include "platform/Prompt.h"

namespace karven {

void announce(const SaleResult& result, QWidget* parent)
{
    if (result.beep)
        Beeper::instance().beep(CashierSale::NotFoundBeepHz, CashierSale::NotFoundBeepMs);
    if (!result.message.isEmpty())
        prompt().information(result.message, parent);
}

} // namespace karven
