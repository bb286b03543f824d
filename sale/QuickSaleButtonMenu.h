#pragma once

namespace karven {

class TFormUrunSatis;

// Plugs the quick-sale button menu into the sale screen: putting a product on a button through the product
// list, taking it off, the button's picture and its colour editor, and the offer to put a product on an
// empty button.
void connectQuickSaleButtonMenu(TFormUrunSatis& screen);

} // namespace karven
