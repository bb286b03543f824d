#pragma once

namespace karven {

class TFormUrunSatis;

// Plugs the windows a cashier reaches from the sale screen into its openers: the product and customer
// lists, the two line keypads, parking, the free-price sale, the on-screen keyboard and the price display.
// Each window keeps the screen disabled while it is open and hands its result back to the screen's own
// routines. Called once for the one sale screen of the run; the button-menu openers and the page settings
// stay as they are.
void connectSaleScreenWindows(TFormUrunSatis& screen);

} // namespace karven
