#pragma once

#include <QString>

namespace karven {

// The customer display as the cashier's sale sees it. The display window implements it; the main window
// hands it to the sale screen while the second screen is on (ikinciEkran), and the sale writes to it only
// then.
class CustomerDisplayLink
{
public:
    virtual ~CustomerDisplayLink() = default;
    // The sale total in money text, with the picture/sale-panel split of a shown sale.
    virtual void showSaleTotal(const QString& moneyText) = 0;
    // The cart changed: show its current lines.
    virtual void refreshCart() = 0;
};

} // namespace karven
