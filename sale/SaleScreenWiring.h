#pragma once

namespace karven {

class TFormUrunSatis;

// Plugs the windows a cashier reaches from the sale screen into its openers: the product and customer
// lists, the two line keypads, parking, the free-price sale, the on-screen keyboard, the price display and
// the quick-sale button menu. Each window hands its result back to the screen's own routines. Called once
// for the one sale screen of the run; the page settings opener stays as it is.
void connectSaleScreenWindows(TFormUrunSatis& screen);

} // namespace karven
